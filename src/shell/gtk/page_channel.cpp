/*
 * Carries messages both ways between the page's script and the program. A page message is turned
 * into JSON and handed to the CommandChannel together with a callback, which sends the answer back
 * as JSON text, at once or later. Events go the other way: the script text is built on the calling
 * thread, then posted to the main queue, where the view may be touched.
 */
#include "shell/gtk/page_channel.hpp"

#include <memory>

#include "common/json_text_scan.hpp"

namespace zw::gtk {
namespace {

// The message as JSON; values JSON cannot hold (undefined, functions) read as null.
Json message_json(JSCValue* value) {
  char* text = jsc_value_to_json(value, 0);
  if (!text) return Json();
  // Text the parser refuses reads as null as well, so the channel still gets a message and the
  // page still gets an answer.
  auto parsed = parse_json_within(text);
  g_free(text);
  return parsed ? std::move(*parsed) : Json();
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* channel = static_cast<CommandChannel*>(data);
  // The reply is answered later for background commands: hold it and the
  // script context its value is made in until then.
  webkit_script_message_reply_ref(reply);
  auto* context = static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(value)));
  channel->handle(message_json(value), [reply, context](const Result<Json>& answer) {
    std::string text = to_json_text(answer_envelope(answer));
    JSCValue* reply_value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, reply_value);
    g_object_unref(reply_value);
    // These release the two references taken above, so the channel must call the callback exactly
    // once: never calling it leaks both, and a second call would use freed objects.
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  });
  // TRUE tells WebKit that the reply is taken care of, even when it has not been sent yet.
  return TRUE;
}

}  // namespace

void connect_page_channel(WebKitUserContentManager* manager, CommandChannel& channel) {
  // The handler name is the signal's detail, so only messages posted under that name arrive. The
  // signal is connected before the name is registered, so no message can come in between.
  std::string signal = std::string("script-message-with-reply-received::") + kChannelHandlerName;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), &channel);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kChannelHandlerName, nullptr);
}

void PageEvents::emit(std::string_view name, const Json& payload) {
  auto script = std::make_shared<std::string>(page_event_script(name, payload));
  std::string event(name);
  // The task holds `this`, so the object must outlive the tasks still queued; the script and the
  // name are owned by the task itself.
  main_.post([this, script, event] {
    if (trace_) trace_("event " + event);
    if (!view_) return;
    webkit_web_view_evaluate_javascript(view_, script->c_str(), static_cast<gssize>(script->size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace zw::gtk
