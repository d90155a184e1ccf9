/*
 * Hosts the page in a native window through the WebView2 runtime's COM interfaces. Startup is a
 * chain: start loads the DLL, makes a hidden window and asks for an environment, whose callback
 * asks for a controller, whose callback installs the event handlers, starts the page and shows the
 * window. Afterwards page files are served from memory, calls from the page go to the owner's
 * callback, and replies and events go back as JSON through one posting method. All of this shares
 * one state object, without locks, so it belongs on the thread that made the window and runs its
 * message loop. The first failure closes the web view for good.
 */
#include "shell/win32/webview_window.hpp"

#include <cstdio>
#include <optional>
#include <string>

#include <shlwapi.h>

#include "app/page_assets.hpp"
#include "common/windows_error.hpp"
#include "platform/windows/utf16.hpp"
#include "shell/win32/com_object.hpp"
#include "shell/win32/shell_log.hpp"
#include "shell/win32/webview2_interfaces.hpp"

namespace zw::win32 {
namespace {

namespace wv = webview2;

constexpr wchar_t kWindowClass[] = L"ZestwickCompanionWindow";
constexpr wchar_t kTitle[] = L"Zestwick Companion";
constexpr int kWidth = 760, kHeight = 800;
// Sizes of the page area, like the pair above; outer_size adds the frame before Windows sees them.
constexpr int kMinWidth = 560, kMinHeight = 600;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
// The program's icon (zestwick-companion.rc).
constexpr int kAppIconResource = 1;

// An HRESULT of the Win32 facility carries a Windows error code in its low 16 bits, so its text
// can be added: 0x80070005 has facility 7 and code 5, and the text of error 5 follows in brackets.
// Others show only the number.
std::string hresult_text(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  std::string text = std::string("HRESULT ") + code;
  if (HRESULT_FACILITY(result) == FACILITY_WIN32) text += " (" + windows_error_text(HRESULT_CODE(result)) + ")";
  return text;
}

// A text the runtime handed out (CoTaskMemAlloc), as UTF-8; freed.
std::string take_text(LPWSTR text) {
  if (!text) return {};
  std::string out = platform::to_utf8(text);
  CoTaskMemFree(text);
  return out;
}

// The outer size of a window whose page area is width x height.
SIZE outer_size(int width, int height) {
  // The call grows the rectangle outwards, so left and top usually become negative; the size is
  // therefore a difference, not just right and bottom.
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, kStyle, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

using EnvironmentCompleted = ComHandler<wv::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                        wv::kIidEnvironmentCompletedHandler, HRESULT, wv::ICoreWebView2Environment*>;
using ControllerCompleted = ComHandler<wv::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                       wv::kIidControllerCompletedHandler, HRESULT, wv::ICoreWebView2Controller*>;
using MessageReceived = ComHandler<wv::ICoreWebView2WebMessageReceivedEventHandler,
                                   wv::kIidWebMessageReceivedEventHandler, wv::ICoreWebView2*,
                                   wv::ICoreWebView2WebMessageReceivedEventArgs*>;
using NavigationStarting = ComHandler<wv::ICoreWebView2NavigationStartingEventHandler,
                                      wv::kIidNavigationStartingEventHandler, wv::ICoreWebView2*,
                                      wv::ICoreWebView2NavigationStartingEventArgs*>;
using NewWindowRequested = ComHandler<wv::ICoreWebView2NewWindowRequestedEventHandler,
                                      wv::kIidNewWindowRequestedEventHandler, wv::ICoreWebView2*,
                                      wv::ICoreWebView2NewWindowRequestedEventArgs*>;
using ProcessFailed = ComHandler<wv::ICoreWebView2ProcessFailedEventHandler, wv::kIidProcessFailedEventHandler,
                                 wv::ICoreWebView2*, wv::ICoreWebView2ProcessFailedEventArgs*>;
using ResourceRequested = ComHandler<wv::ICoreWebView2WebResourceRequestedEventHandler,
                                     wv::kIidWebResourceRequestedEventHandler, wv::ICoreWebView2*,
                                     wv::ICoreWebView2WebResourceRequestedEventArgs*>;

}  // namespace

// State shared by the window procedure, the runtime's callbacks and the public methods. The window
// and the callbacks hold its raw address, so it must stay where it is while they can still run.
// Once failed is set, nothing here clears it, and the entry points test it before they touch the
// COM objects.
struct WebViewWindow::Parts {
  Options options;
  HMODULE runtime_dll = nullptr;
  HWND window = nullptr;
  ComRef<wv::ICoreWebView2Environment> environment;
  ComRef<wv::ICoreWebView2Controller> controller;
  ComRef<wv::ICoreWebView2> web_view;
  bool failed = false;
  bool ready = false;          // the page is in the window
  bool show_when_ready = true;  // the window opens at start, as on Linux

  // Ends the web view for this run and says why, once.
  void fail_with(const std::string& reason) {
    // The flag goes up before anything is torn down, so a callback that arrives during Close or
    // DestroyWindow finds it set and does not report a second failure.
    if (failed) return;
    failed = true;
    ready = false;
    // The controller is closed while its parent window still exists, and only then are the
    // references dropped.
    if (controller) controller->Close();
    web_view.reset();
    controller.reset();
    environment.reset();
    if (window) {
      // The member is cleared before the window is destroyed: the procedure compares its handle
      // with it, so the messages sent during destruction get default handling.
      HWND gone = window;
      window = nullptr;
      DestroyWindow(gone);
    }
    // Called last, so the owner already sees failed() as true and shown() as false.
    if (options.on_failure) options.on_failure(reason);
  }

  // Checks one step's HRESULT; false (after failing) when it failed.
  bool step(HRESULT result, std::string_view what) {
    // After a failure even a successful result gives false, so a callback that comes late stops at
    // its first step without a new report.
    if (failed) return false;
    if (SUCCEEDED(result)) return true;
    fail_with(std::string(what) + " failed: " + hresult_text(result));
    return false;
  }

  // Resizes that arrive before the controller exists are skipped here; controller_created calls
  // this once itself to catch up with the window's current size.
  void fit() {
    if (!controller || !window) return;
    RECT bounds{};
    GetClientRect(window, &bounds);
    controller->put_Bounds(bounds);
  }

  // A minimized window has to be restored first, since SW_SHOW alone leaves it minimized. The
  // put_IsVisible call undoes what WM_CLOSE did, so that the page draws again.
  void present() {
    if (!window) return;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    if (controller) controller->put_IsVisible(TRUE);
    shell_log("window: shown");
  }

  // Returns S_OK on failure too: step and fail_with have already told the owner, and the runtime
  // has nothing to do about it.
  HRESULT environment_created(HRESULT result, wv::ICoreWebView2Environment* created) {
    if (!step(result, "creating the web view's environment")) return S_OK;
    if (!created) {
      fail_with("creating the web view's environment gave no environment");
      return S_OK;
    }
    // By COM's rules the pointer is only lent for the length of this call, so keeping it takes a
    // reference of its own.
    environment = ComRef<wv::ICoreWebView2Environment>::share(created);
    shell_log("web view: environment created");
    auto handler = ControllerCompleted::make(
        [this](HRESULT done, wv::ICoreWebView2Controller* made) { return controller_created(done, made); });
    // The result of step can be ignored, as nothing follows it and a failure has been dealt with
    // inside. The window given here becomes the parent of the web view.
    step(environment->CreateCoreWebView2Controller(window, handler.get()), "creating the web view's controller");
    return S_OK;
  }

  // The order matters: the file server, message channel and navigation check are all in place
  // before Navigate, so that they already cover the very first request. Each step returns at once
  // on failure, because fail_with has by then released the web view.
  HRESULT controller_created(HRESULT result, wv::ICoreWebView2Controller* created) {
    if (!step(result, "creating the web view's controller")) return S_OK;
    if (!created) {
      fail_with("creating the web view's controller gave no controller");
      return S_OK;
    }
    controller = ComRef<wv::ICoreWebView2Controller>::share(created);
    if (!step(controller->get_CoreWebView2(web_view.put()), "reading the web view")) return S_OK;
    if (!web_view) {
      fail_with("the web view's controller gave no web view");
      return S_OK;
    }
    ComRef<wv::ICoreWebView2Settings> settings;
    if (!step(web_view->get_Settings(settings.put()), "reading the web view's settings")) return S_OK;
    if (settings) {
      // The page's calls arrive as web messages, so receive_message depends on this setting being
      // on.
      settings->put_IsWebMessageEnabled(TRUE);
      settings->put_AreHostObjectsAllowed(FALSE);
      settings->put_IsStatusBarEnabled(FALSE);
      settings->put_AreDevToolsEnabled(options.developer_tools ? TRUE : FALSE);
    }
    // Each registration overwrites the same token. That is enough because no handler is removed
    // one by one; they stay for the life of the web view.
    wv::EventRegistrationToken token{};
    auto serve = ResourceRequested::make([this](wv::ICoreWebView2*, wv::ICoreWebView2WebResourceRequestedEventArgs* args) {
      serve_file(args);
      return S_OK;
    });
    if (!step(web_view->add_WebResourceRequested(serve.get(), &token), "serving the page")) return S_OK;
    // The request event is raised only for addresses that match a filter, so without one
    // serve_file would never run. Widening character by character is right only for an ASCII
    // origin.
    const std::wstring filter = std::wstring(kWebViewPageOrigin.begin(), kWebViewPageOrigin.end()) + L"/*";
    if (!step(web_view->AddWebResourceRequestedFilter(filter.c_str(), wv::kWebResourceContextAll), "serving the page")) {
      return S_OK;
    }
    auto receive = MessageReceived::make([this](wv::ICoreWebView2*, wv::ICoreWebView2WebMessageReceivedEventArgs* args) {
      receive_message(args);
      return S_OK;
    });
    if (!step(web_view->add_WebMessageReceived(receive.get(), &token), "opening the command channel")) return S_OK;
    // The window shows the page and nothing else, as on Linux: no other
    // address, no second window.
    auto navigating = NavigationStarting::make(
        [](wv::ICoreWebView2*, wv::ICoreWebView2NavigationStartingEventArgs* args) {
          LPWSTR uri_text = nullptr;
          if (!args || FAILED(args->get_Uri(&uri_text))) return S_OK;
          const std::string uri = take_text(uri_text);
          // The added slash ends the host name. Without it an origin ending in "page.test" would
          // also match an address that goes on as "page.test.other/".
          if (!uri.starts_with(std::string(kWebViewPageOrigin) + "/")) {
            args->put_Cancel(TRUE);
            shell_log("web view: refused to leave the page");
          }
          return S_OK;
        });
    if (!step(web_view->add_NavigationStarting(navigating.get(), &token), "keeping the window on the page")) {
      return S_OK;
    }
    auto new_window = NewWindowRequested::make(
        [](wv::ICoreWebView2*, wv::ICoreWebView2NewWindowRequestedEventArgs* args) {
          // Marking the request as handled without supplying a window keeps the runtime from
          // opening its own.
          if (args) args->put_Handled(TRUE);
          shell_log("web view: refused to open another window");
          return S_OK;
        });
    if (!step(web_view->add_NewWindowRequested(new_window.get(), &token), "keeping the window on the page")) {
      return S_OK;
    }
    auto process_failed = ProcessFailed::make([this](wv::ICoreWebView2*, wv::ICoreWebView2ProcessFailedEventArgs* args) {
      process_ended(args);
      return S_OK;
    });
    if (!step(web_view->add_ProcessFailed(process_failed.get(), &token), "watching the web view's processes")) {
      return S_OK;
    }
    // The window got its size before there was a controller, so the bounds are set here for the
    // first time.
    fit();
    const std::wstring start = std::wstring(kWebViewPageOrigin.begin(), kWebViewPageOrigin.end()) + L"/index.html";
    if (!step(web_view->Navigate(start.c_str()), "loading the page")) return S_OK;
    // Navigate only starts the load. From here on post sends messages and show presents the window
    // at once.
    ready = true;
    shell_log("web view: page loading at " + std::string(kWebViewPageOrigin) + "/index.html");
    if (show_when_ready) present();
    return S_OK;
  }

  // One of the runtime's processes ended: without its browser process the
  // web view is gone (the browser takes over); a page whose own process
  // ended is loaded again (it asks for the activity log it had).
  void process_ended(wv::ICoreWebView2ProcessFailedEventArgs* args) {
    // Only the end of the browser process is final. After a render process ends, the controller,
    // web view and handlers remain usable, so a reload is enough and ready stays true.
    if (failed || !args) return;
    wv::ProcessFailedKind kind{};
    if (FAILED(args->get_ProcessFailedKind(&kind))) return;
    switch (kind) {
      case wv::kBrowserProcessExited:
        fail_with("its browser process ended");
        return;
      case wv::kRenderProcessExited:
        shell_log("web view: the page's process ended; the page is loaded again");
        if (web_view) web_view->Reload();
        return;
      case wv::kRenderProcessUnresponsive:
        shell_log("web view: the page does not respond");
        return;
      default:
        shell_log("web view: a helper process of the runtime ended (kind " + std::to_string(static_cast<int>(kind)) +
                  ")");
        return;
    }
  }

  // Answers a request for one of the page's files.
  void serve_file(wv::ICoreWebView2WebResourceRequestedEventArgs* args) {
    if (failed || !args || !environment) return;
    ComRef<wv::ICoreWebView2WebResourceRequest> request;
    if (FAILED(args->get_Request(request.put())) || !request) return;
    LPWSTR uri_text = nullptr;
    if (FAILED(request->get_Uri(&uri_text))) return;
    std::string uri = take_text(uri_text);
    const std::string origin = std::string(kWebViewPageOrigin) + "/";
    if (!uri.starts_with(origin)) return;  // not ours: the runtime goes on as it would
    // Starts one character before the end of the origin text so that the path keeps its slash:
    // "/app.js?v=2" comes out of the full address and is then cut to "/app.js" for the lookup.
    std::string path = uri.substr(origin.size() - 1);
    if (auto end = path.find_first_of("?#"); end != std::string::npos) path.resize(end);

    // These headers go out with the 404 answer too. The list has no line break at its end, so a
    // header added later must bring its own in front, as Content-Type does below.
    std::wstring headers = L"Content-Security-Policy: " +
                           std::wstring(kPageContentSecurityPolicy.begin(), kPageContentSecurityPolicy.end()) +
                           L"\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer";
    auto asset = find_page_asset(options.files, path);
    ComRef<IStream> body;
    int status = 404;
    const wchar_t* reason = L"Not Found";
    // SHCreateMemStream copies the bytes, so the response does not depend on the asset's memory.
    // The new stream's one reference goes straight into body, which releases it. Without an asset,
    // body stays null and the status stays 404.
    if (asset) {
      status = 200;
      reason = L"OK";
      headers += L"\r\nContent-Type: " + std::wstring(asset->content_type.begin(), asset->content_type.end());
      *body.put() = SHCreateMemStream(reinterpret_cast<const BYTE*>(asset->bytes.data()),
                                      static_cast<UINT>(asset->bytes.size()));
    } else {
      shell_log("web view: no page file " + path);
    }
    ComRef<wv::ICoreWebView2WebResourceResponse> response;
    if (FAILED(environment->CreateWebResourceResponse(body.get(), status, reason, headers.c_str(), response.put()))) {
      shell_log("web view: a response to " + path + " could not be made");
      return;
    }
    // Until this call the request is unanswered; the early returns above leave it to the runtime.
    args->put_Response(response.get());
  }

  // A call from the page: only from the page's own origin, only a JSON object.
  void receive_message(wv::ICoreWebView2WebMessageReceivedEventArgs* args) {
    if (failed || !args) return;
    LPWSTR source_text = nullptr;
    if (FAILED(args->get_Source(&source_text))) return;
    const std::string source = take_text(source_text);
    // The source is the address of the document that sent the message, and it is checked before
    // the message is even read.
    if (!source.starts_with(std::string(kWebViewPageOrigin) + "/")) {
      shell_log("web view: a message from another page was ignored");
      return;
    }
    LPWSTR json_text = nullptr;
    if (FAILED(args->get_WebMessageAsJson(&json_text))) return;
    auto message = parse_json(take_text(json_text));
    if (!message || !message->is_object()) return;
    auto id = message->find("id");
    // A reply is matched to its call by this number, so a message without an integer id could not
    // be answered and is dropped.
    if (id == message->end() || !id->is_number_integer()) return;
    // Copied before the message is moved away in the next statement, since id is an iterator into
    // that message.
    Json call_id = *id;
    // The owner answers by calling the function it is given, with the reply as JSON text. For call
    // 7 and the text {"ok":true} the page receives {"id":7,"reply":{"ok":true}}. Text that does
    // not parse sends nothing, so that call stays unanswered.
    options.on_call(std::move(*message), [this, call_id](std::string envelope_json) {
      auto envelope = parse_json(envelope_json);
      if (!envelope) return;
      Json reply = Json::object();
      reply["id"] = call_id;
      reply["reply"] = std::move(*envelope);
      post(reply);
    });
  }

  // The single way out to the page, for replies and events alike. Messages are dropped, not
  // queued, before the page has been started and after a failure, as is text that cannot be
  // converted to UTF-16.
  void post(const Json& message) {
    if (failed || !ready || !web_view) return;
    auto text = platform::to_utf16(to_json_text(message));
    if (!text) return;
    web_view->PostWebMessageAsJson(text->c_str());
  }

  // A static function, because Windows calls it without an object. WM_NCCREATE brings the Parts
  // address that start passed to CreateWindowExW, and storing it in the window lets later messages
  // find it.
  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Parts*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // False for messages sent while the window is being created, as the member is assigned only
    // after CreateWindowExW returns, and for those sent after fail_with has cleared it. Both kinds
    // get default handling.
    if (self && hwnd == self->window) {
      switch (message) {
        case WM_SIZE:
          self->fit();
          return 0;
        // The page's size is unchanged by a move, but the runtime needs to know the new screen
        // position, for instance to place its popups.
        case WM_MOVE:
          if (self->controller) self->controller->NotifyParentWindowPositionChanged();
          break;
        case WM_GETMINMAXINFO: {
          // Windows expects the limit for the whole window, so the 560 x 600 page area is
          // converted to an outer size first.
          const SIZE least = outer_size(kMinWidth, kMinHeight);
          auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
          limits->ptMinTrackSize = {least.cx, least.cy};
          return 0;
        }
        case WM_SETFOCUS:
          // Keys go to the page.
          if (self->controller) self->controller->MoveFocus(wv::kMoveFocusProgrammatic);
          break;
        case WM_CLOSE:
          // Closing hides: the program goes on in the tray; the hidden page
          // keeps running but stops drawing.
          if (self->controller) self->controller->put_IsVisible(FALSE);
          ShowWindow(hwnd, SW_HIDE);
          shell_log("window: closed; the window is hidden");
          // Must return, not break: DefWindowProcW answers WM_CLOSE by destroying the window, and
          // show would then have nothing to bring back.
          return 0;
        default:
          break;
      }
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
};

WebViewWindow::WebViewWindow() : parts_(std::make_unique<Parts>()) {}

// Setting failed first silences callbacks that arrive during the teardown, so on_failure is not
// called for an ordinary exit. The controller is closed before its parent window goes.
// DestroyWindow works only on the thread that created the window, so the object has to be
// destroyed there.
WebViewWindow::~WebViewWindow() {
  Parts& parts = *parts_;
  parts.failed = true;
  if (parts.controller) parts.controller->Close();
  if (parts.window) DestroyWindow(parts.window);
  // The runtime's DLL stays loaded: its threads may still be ending.
}

// Returns before the page exists; the rest happens in callbacks that need a running message loop.
// Problems found here come back as an error, while later ones reach the owner through on_failure.
Result<std::unique_ptr<WebViewWindow>> WebViewWindow::start(Options options) {
  std::unique_ptr<WebViewWindow> view(new WebViewWindow());
  Parts& parts = *view->parts_;
  parts.options = std::move(options);
  const std::wstring dll_path = parts.options.runtime.folder + L"\\" + wv::kRuntimeDll;
  // With this flag Windows looks for the DLL's own dependencies in the DLL's folder instead of the
  // program's. It needs an absolute path.
  parts.runtime_dll = LoadLibraryExW(dll_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!parts.runtime_dll) {
    return fail("its DLL could not be loaded from " + platform::to_utf8(dll_path) + ": " +
                windows_error_text(GetLastError()));
  }
  auto create = reinterpret_cast<wv::CreateEnvironmentFunction>(
      reinterpret_cast<void*>(GetProcAddress(parts.runtime_dll, wv::kCreateEnvironmentExport)));
  if (!create) return fail(std::string("its DLL has no ") + wv::kCreateEnvironmentExport);

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &Parts::procedure;
  window_class.hInstance = parts.options.instance;
  window_class.lpszClassName = kWindowClass;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.hIcon = LoadIconW(parts.options.instance, MAKEINTRESOURCEW(kAppIconResource));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(parts.options.instance, MAKEINTRESOURCEW(kAppIconResource),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  // The class stays registered after its window is gone, so a second start in the same process
  // finds it there and can use it.
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return fail("its window class could not be registered: " + windows_error_text(GetLastError()));
  }
  const SIZE size = outer_size(kWidth, kHeight);
  // The style lacks WS_VISIBLE, so the window stays hidden until present shows it. The address of
  // parts given here stays valid when the returned pointer is moved, because Parts lives on the
  // heap.
  parts.window = CreateWindowExW(0, kWindowClass, kTitle, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy,
                                 nullptr, nullptr, parts.options.instance, &parts);
  if (!parts.window) return fail("its window could not be created: " + windows_error_text(GetLastError()));

  auto handler = EnvironmentCompleted::make([&parts](HRESULT result, wv::ICoreWebView2Environment* environment) {
    return parts.environment_created(result, environment);
  });
  shell_log("web view: starting the WebView2 runtime " + parts.options.runtime.version + " (" +
            parts.options.runtime.found_in + ")");
  const HRESULT started =
      create(true, 0, parts.options.user_data_folder.c_str(), nullptr, handler.get());
  if (FAILED(started)) {
    // The handler can run before create returns. It has then reported the failure through
    // on_failure, so the failed view is returned instead of an error, and the owner does not hear
    // of it twice.
    if (parts.failed) return view;  // the handler already said why
    const std::string reason = "creating the web view's environment failed: " + hresult_text(started);
    parts.failed = true;
    // Clearing the member while destroying the window also keeps the destructor, which runs when
    // this returns, from destroying it again.
    DestroyWindow(std::exchange(parts.window, nullptr));
    return fail(reason);
  }
  return view;
}

// A call that comes too early is remembered and carried out by controller_created; after a failure
// there is no window left to show.
void WebViewWindow::show() {
  Parts& parts = *parts_;
  if (parts.failed) return;
  if (!parts.ready) {
    parts.show_when_ready = true;
    return;
  }
  parts.present();
}

// Events have the form {"event": name, "payload": ...} and carry no id, which sets them apart from
// replies. One emitted before the page has been started is lost.
void WebViewWindow::emit(std::string_view name, const Json& payload) {
  Json event = Json::object();
  event["event"] = std::string(name);
  event["payload"] = payload;
  parts_->post(event);
}

bool WebViewWindow::failed() const { return parts_->failed; }

// A minimized window still counts as shown, since IsWindowVisible looks at the visible style; one
// hidden by WM_CLOSE does not.
bool WebViewWindow::shown() const { return parts_->window && IsWindowVisible(parts_->window); }

}  // namespace zw::win32
