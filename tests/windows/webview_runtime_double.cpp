// EmbeddedBrowserWebView.dll for the desktop program's test: a stand-in of the
// WebView2 runtime's DLL, installed in the test's Wine prefix where the
// runtime's registration points. It implements the interfaces the program
// declares and the environment-creation export, answers as the runtime does
// (every completion and event later, from the calling thread's message loop),
// and writes each call the program makes as a line "webview-double: ..." on
// the program's standard error. Once the program navigates, it plays the page:
// asks for index.html, channel.js and a missing file, then posts a call from
// the page's origin and one from a foreign origin, and logs the replies; then
// it tries to leave for another site and to open a second window.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <shlwapi.h>

#include "shell/win32/com_object.hpp"
#include "shell/win32/webview2_interfaces.hpp"

namespace {

namespace wv = zw::win32::webview2;
using zw::win32::ComRef;

// Converts by explicit length, so the result has no terminator to strip. Empty text returns early
// because WideCharToMultiByte treats a length of 0 as an error.
std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

// Builds the whole line first and hands it over in one unbuffered write, so it is out before the
// program goes on. A program with no standard error has a null handle here, and the line is
// dropped.
void record(const std::string& line) {
  const std::string text = "webview-double: " + line + "\n";
  HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Strings returned through COM belong to the caller, who frees them with CoTaskMemFree, so they
// have to come from CoTaskMemAlloc. The extra character is the terminator: "abc" takes 4
// characters, 8 bytes. Returns null when the allocation fails.
LPWSTR task_text(const std::wstring& text) {
  auto* out = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (out) std::copy(text.c_str(), text.c_str() + text.size() + 1, out);
  return out;
}

// Work for "later": run from a thread timer on the thread that made the call.
std::deque<std::function<void()>>& later_tasks() {
  // One queue for the whole DLL, without a lock: the calls that reach later() are expected on the
  // program's one user-interface thread.
  static std::deque<std::function<void()>> tasks;
  return tasks;
}
void CALLBACK run_later(HWND, UINT, UINT_PTR timer, DWORD) {
  // Windows timers repeat until killed. Stopping this one before the task runs keeps it from
  // firing again, also when the task runs a message loop of its own.
  KillTimer(nullptr, timer);
  if (later_tasks().empty()) return;
  // The task leaves the queue before it runs, so it can queue further work or pump messages
  // without being started a second time.
  auto task = std::move(later_tasks().front());
  later_tasks().pop_front();
  task();
}
// Queues a task and starts one timer for it. A timer isn't tied to its task: whichever fires takes
// the oldest one, so tasks run in the order they were queued. Nothing runs until the calling
// thread gets back to its message loop.
void later(std::function<void()> task) {
  later_tasks().push_back(std::move(task));
  // With no window, Windows picks a new timer id, which run_later receives and uses to kill the
  // timer.
  SetTimer(nullptr, 0, 10, &run_later);
}

// IUnknown for one interface, with a reference count.
template <class Interface, const IID& iid>
using Object = zw::win32::ComUnknown<Interface, iid>;

// The other objects take their interface ids from the wv namespace; the one for Response is
// defined here.
constexpr IID kIidResponse = {0xaafcc94f, 0xfa27, 0x48fd, {0x97, 0xdf, 0x83, 0x0e, 0xf7, 0x5a, 0xae, 0xc9}};

// Holds what the program answered. Environment::CreateWebResourceResponse fills the public fields,
// and WebView::request reads them back for the log.
class Response final : public Object<wv::ICoreWebView2WebResourceResponse, kIidResponse> {
 public:
  int status = 0;
  std::wstring headers;
  std::string body;
};

// A plain GET for one address. It can't be changed, and asking for its headers fails with
// E_NOTIMPL.
class Request final : public Object<wv::ICoreWebView2WebResourceRequest, wv::kIidWebResourceRequest> {
 public:
  explicit Request(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = task_text(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override {
    *method = task_text(L"GET");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override { return E_NOTIMPL; }
  // A null stream with S_OK says that the request has no body, as is usual for a GET.
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
    *content = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(IUnknown**) override { return E_NOTIMPL; }

 private:
  std::wstring uri_;
};

// Carries one request to the program's handler and its response back. It owns a reference to the
// request from construction on, and one to the response once the handler has set it; the
// destructor gives up both.
class RequestArgs final
    : public Object<wv::ICoreWebView2WebResourceRequestedEventArgs, wv::kIidWebResourceRequestedEventArgs> {
 public:
  explicit RequestArgs(std::wstring uri) : request_(new Request(std::move(uri))) {}
  ~RequestArgs() override {
    request_->Release();
    if (response_) response_->Release();
  }
  HRESULT STDMETHODCALLTYPE get_Request(wv::ICoreWebView2WebResourceRequest** request) override {
    // The caller gets a reference of its own and releases it, so the request may outlive these
    // arguments.
    request_->AddRef();
    *request = request_;
    return S_OK;
  }
  // Before the handler sets a response this yields null, still with S_OK.
  HRESULT STDMETHODCALLTYPE get_Response(wv::ICoreWebView2WebResourceResponse** response) override {
    if (response_) response_->AddRef();
    *response = response_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(wv::ICoreWebView2WebResourceResponse* response) override {
    // The new response is referenced before the old one is released; setting the same object twice
    // would otherwise destroy it in between. Null clears the response.
    if (response) response->AddRef();
    if (response_) response_->Release();
    response_ = response;
    return S_OK;
  }
  // Without deferrals the handler has to set its response before it returns, because request()
  // reads it straight after Invoke.
  HRESULT STDMETHODCALLTYPE GetDeferral(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ResourceContext(wv::WebResourceContext* context) override {
    *context = wv::kWebResourceContextAll;
    return S_OK;
  }
  // Adds no reference, so the pointer is good while these arguments hold the response. The cast
  // relies on the response having been made by Environment::CreateWebResourceResponse.
  Response* response() const { return static_cast<Response*>(response_); }

 private:
  Request* request_;
  wv::ICoreWebView2WebResourceResponse* response_ = nullptr;
};

// One message from the page. The source is the full address of the sending page, which lets the
// program tell its own page from a foreign one.
class MessageArgs final
    : public Object<wv::ICoreWebView2WebMessageReceivedEventArgs, wv::kIidWebMessageReceivedEventArgs> {
 public:
  MessageArgs(std::wstring source, std::wstring json) : source_(std::move(source)), json_(std::move(json)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override {
    *source = task_text(source_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override {
    *json = task_text(json_);
    return S_OK;
  }
  // The runtime gives this error for a message that isn't a plain string, and the messages played
  // here are JSON objects.
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR*) override { return E_INVALIDARG; }

 private:
  std::wstring source_, json_;
};

// Asks the program about one navigation. The handler answers through put_Cancel, and navigate_to
// reads the answer from the public field after Invoke.
class NavigationArgs final
    : public Object<wv::ICoreWebView2NavigationStartingEventArgs, wv::kIidNavigationStartingEventArgs> {
 public:
  explicit NavigationArgs(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = task_text(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override {
    *value = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override {
    *value = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_RequestHeaders(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override {
    *cancel = cancel_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
    cancel_ = cancel;
    return S_OK;
  }
  // Both navigations the page plays report the same id, so it can't be used to tell them apart.
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override {
    *id = 1;
    return S_OK;
  }
  // Starts as FALSE: a handler that does nothing lets the navigation through.
  BOOL cancel_ = FALSE;

 private:
  std::wstring uri_;
};

// Asks the program about one new window, and open_window reads handled_ afterwards. The program
// can say that it dealt with the request, but offering a window of its own through put_NewWindow
// fails.
class NewWindowArgs final
    : public Object<wv::ICoreWebView2NewWindowRequestedEventArgs, wv::kIidNewWindowRequestedEventArgs> {
 public:
  explicit NewWindowArgs(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = task_text(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_NewWindow(wv::ICoreWebView2*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_NewWindow(wv::ICoreWebView2**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    handled_ = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
    *handled = handled_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override {
    *value = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(IUnknown**) override { return E_NOTIMPL; }
  BOOL handled_ = FALSE;

 private:
  std::wstring uri_;
};

// Reports which process ended; the kind comes from the test's environment variable in play_page.
class ProcessFailedArgs final
    : public Object<wv::ICoreWebView2ProcessFailedEventArgs, wv::kIidProcessFailedEventArgs> {
 public:
  explicit ProcessFailedArgs(wv::ProcessFailedKind kind) : kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(wv::ProcessFailedKind* kind) override {
    *kind = kind_;
    return S_OK;
  }

 private:
  wv::ProcessFailedKind kind_;
};

// Writes down the settings the program changes and stores none of them: a getter answers TRUE even
// after the program has set FALSE.
class Settings final : public Object<wv::ICoreWebView2Settings, wv::kIidSettings> {
 public:
// Defines the getter and setter for one setting, with the name turned into text for the log.
// put_IsScriptEnabled(FALSE) writes "settings.IsScriptEnabled = false".
#define ZW_SETTING(name)                                                           \
  HRESULT STDMETHODCALLTYPE get_##name(BOOL* value) override {                     \
    *value = TRUE;                                                                 \
    return S_OK;                                                                   \
  }                                                                                \
  HRESULT STDMETHODCALLTYPE put_##name(BOOL value) override {                      \
    record(std::string("settings.") + #name + " = " + (value ? "true" : "false")); \
    return S_OK;                                                                   \
  }
  ZW_SETTING(IsScriptEnabled)
  ZW_SETTING(IsWebMessageEnabled)
  ZW_SETTING(AreDefaultScriptDialogsEnabled)
  ZW_SETTING(IsStatusBarEnabled)
  ZW_SETTING(AreDevToolsEnabled)
  ZW_SETTING(AreDefaultContextMenusEnabled)
  ZW_SETTING(AreHostObjectsAllowed)
  ZW_SETTING(IsZoomControlEnabled)
  ZW_SETTING(IsBuiltInErrorPageEnabled)
#undef ZW_SETTING
};

// Registration for events that the double doesn't raise. It fails with E_NOTIMPL, so a program
// that starts to depend on one learns so at once instead of waiting for an event that doesn't
// come.
#define ZW_NOT_USED_EVENT(name)                                                                 \
  HRESULT STDMETHODCALLTYPE add_##name(IUnknown*, wv::EventRegistrationToken*) override {       \
    return E_NOTIMPL;                                                                           \
  }                                                                                             \
  HRESULT STDMETHODCALLTYPE remove_##name(wv::EventRegistrationToken) override { return E_NOTIMPL; }

// The view itself. It keeps the handlers the program registers, and Navigate queues the scripted
// page, which calls them one after another on the same thread.
class WebView final : public Object<wv::ICoreWebView2, wv::kIidWebView> {
 public:
  // Gives back the references taken when the handlers were added.
  ~WebView() override {
    if (on_resource_) on_resource_->Release();
    if (on_message_) on_message_->Release();
    if (on_navigation_) on_navigation_->Release();
    if (on_new_window_) on_new_window_->Release();
    if (on_process_failed_) on_process_failed_->Release();
  }
  HRESULT STDMETHODCALLTYPE get_Settings(wv::ICoreWebView2Settings** settings) override {
    *settings = new Settings();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR*) override { return E_NOTIMPL; }
  // Returns at once and plays the page later, so the program can finish its setup first. Handlers
  // have to be registered by the time the page plays; a missing one makes its steps do nothing.
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    record("Navigate " + utf8(uri));
    const std::wstring start = uri;
    const std::wstring origin = start.substr(0, start.find(L'/', 8));
    // Keeps the view alive until the queued page has played, even if the program lets go of it
    // meanwhile. play_page ends with the matching Release.
    AddRef();
    later([this, origin] { play_page(origin); });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(wv::ICoreWebView2NavigationStartingEventHandler* handler,
                                                   wv::EventRegistrationToken* token) override {
    record("add_NavigationStarting");
    handler->AddRef();
    on_navigation_ = handler;
    // The tokens are fixed numbers, a different one for each supported event. Nothing looks them
    // up, since removing a handler isn't implemented.
    token->value = 3;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_NavigationStarting(wv::EventRegistrationToken) override { return E_NOTIMPL; }
  ZW_NOT_USED_EVENT(ContentLoading)
  ZW_NOT_USED_EVENT(SourceChanged)
  ZW_NOT_USED_EVENT(HistoryChanged)
  ZW_NOT_USED_EVENT(NavigationCompleted)
  ZW_NOT_USED_EVENT(FrameNavigationStarting)
  ZW_NOT_USED_EVENT(FrameNavigationCompleted)
  ZW_NOT_USED_EVENT(ScriptDialogOpening)
  ZW_NOT_USED_EVENT(PermissionRequested)
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(wv::ICoreWebView2ProcessFailedEventHandler* handler,
                                              wv::EventRegistrationToken* token) override {
    record("add_ProcessFailed");
    handler->AddRef();
    on_process_failed_ = handler;
    token->value = 5;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_ProcessFailed(wv::EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(LPCWSTR, IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR, IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CapturePreview(int, IStream*, IUnknown*) override { return E_NOTIMPL; }
  // Leaves a line in the log and does not play the page again.
  HRESULT STDMETHODCALLTYPE Reload() override {
    record("Reload");
    return S_OK;
  }
  // The program's replies to the page arrive here, so the log shows which of the played calls were
  // answered and how.
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override {
    record("PostWebMessageAsJson " + utf8(json));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(wv::ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                   wv::EventRegistrationToken* token) override {
    record("add_WebMessageReceived");
    handler->AddRef();
    on_message_ = handler;
    token->value = 2;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(wv::EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(LPCWSTR, LPCWSTR, IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GoBack() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GoForward() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(LPCWSTR, IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(wv::ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                   wv::EventRegistrationToken* token) override {
    record("add_NewWindowRequested");
    handler->AddRef();
    on_new_window_ = handler;
    token->value = 4;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(wv::EventRegistrationToken) override { return E_NOTIMPL; }
  ZW_NOT_USED_EVENT(DocumentTitleChanged)
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override { return E_NOTIMPL; }
  ZW_NOT_USED_EVENT(ContainsFullScreenElementChanged)
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(wv::ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                     wv::EventRegistrationToken* token) override {
    record("add_WebResourceRequested");
    handler->AddRef();
    on_resource_ = handler;
    token->value = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(wv::EventRegistrationToken) override { return E_NOTIMPL; }
  // The filter is logged but not applied: request() hands its address to the handler whether or
  // not a filter covers it.
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri, wv::WebResourceContext context) override {
    record("AddWebResourceRequestedFilter " + utf8(uri) + " context " + std::to_string(static_cast<int>(context)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR, wv::WebResourceContext) override {
    return E_NOTIMPL;
  }
  ZW_NOT_USED_EVENT(WindowCloseRequested)

 private:
  void request(const std::wstring& uri) {
    if (!on_resource_) return;
    auto* args = new RequestArgs(uri);
    on_resource_->Invoke(this, args);
    Response* response = args->response();
    if (!response) {
      record("served " + utf8(uri) + ": no response");
    } else {
      std::string line = "served " + utf8(uri) + ": " + std::to_string(response->status) + ", " +
                          std::to_string(response->body.size()) + " bytes";
      // Picks these two headers out of the block, in this order whatever their order there. The
      // search is case-sensitive, and an absent header is skipped.
      for (const wchar_t* header : {L"Content-Type: ", L"Content-Security-Policy: "}) {
        const std::size_t at = response->headers.find(header);
        if (at == std::wstring::npos) continue;
        // A header runs to its line break or, for the last one, to the end of the text.
        // "Content-Type: text/html" at position 0 has its break at 23, so 23 characters are
        // copied.
        const std::size_t end = response->headers.find(L"\r\n", at);
        line += "; " + utf8(response->headers.substr(at, end == std::wstring::npos ? end : end - at));
      }
      record(line);
    }
    args->Release();
  }

  // Offers a navigation to the program and logs its decision. No page is loaded either way, and
  // the script goes on after a cancelled navigation too.
  void navigate_to(const std::wstring& uri) {
    if (!on_navigation_) return;
    auto* args = new NavigationArgs(uri);
    on_navigation_->Invoke(this, args);
    record("navigation to " + utf8(uri) + (args->cancel_ ? ": cancelled" : ": allowed"));
    args->Release();
  }

  // Works as navigate_to does, for a second window; "opened" in the log means that the program
  // left the request unhandled, and no window is created.
  void open_window(const std::wstring& uri) {
    if (!on_new_window_) return;
    auto* args = new NewWindowArgs(uri);
    on_new_window_->Invoke(this, args);
    record("new window for " + utf8(uri) + (args->handled_ ? ": handled by the program" : ": opened"));
    args->Release();
  }

  // Delivers a message and logs nothing itself; a reply shows up through PostWebMessageAsJson.
  void message(const std::wstring& source, const std::wstring& json) {
    if (!on_message_) return;
    auto* args = new MessageArgs(source, json);
    on_message_->Invoke(this, args);
    args->Release();
  }

  // The page as it starts: its files, then a call, also one from elsewhere.
  void play_page(const std::wstring& origin) {
    // The navigation comes before the files, the order in which a real page load would reach the
    // program.
    navigate_to(origin + L"/index.html");
    request(origin + L"/index.html");
    // The query string checks that the program finds the file by its path alone.
    request(origin + L"/channel.js?v=1");
    // Shows in the log how the program answers for a file it doesn't have.
    request(origin + L"/missing.js");
    // A valid command from a foreign page. Its id, 7, is used by no other call, so a reply to it
    // would stand out in the log.
    message(L"https://elsewhere.example/", L"{\"id\":7,\"command\":\"app_version\"}");
    message(origin + L"/index.html", L"{\"id\":1,\"command\":\"app_version\",\"args\":{}}");
    // From the right page, but with a command the program shouldn't know and without "args", so
    // the log shows its answer to a bad call.
    message(origin + L"/index.html", L"{\"id\":2,\"command\":\"no_such_command\"}");
    navigate_to(L"https://elsewhere.example/");
    open_window(L"https://elsewhere.example/");
    // Marks the end of the regular script; a process failure, if asked for, comes after this line.
    record("page played");
    // A test ends one of the runtime's processes with this variable (the
    // ProcessFailed kind: 0 the browser process, 1 the page's).
    wchar_t kind[8] = {};
    // A variable that is unset or empty gives 0 here, and no failure is played.
    if (on_process_failed_ && GetEnvironmentVariableW(L"ZW_TEST_WEBVIEW_PROCESS_FAILED", kind, 8) > 0) {
      // _wtoi turns text that isn't a number into 0, which is the browser process.
      auto* args = new ProcessFailedArgs(static_cast<wv::ProcessFailedKind>(_wtoi(kind)));
      record("process failed, kind " + std::to_string(_wtoi(kind)));
      on_process_failed_->Invoke(this, args);
      args->Release();
    }
    // Gives back the reference Navigate took. It may destroy this view, so nothing that uses a
    // member may follow it.
    Release();
  }

  // Each handler stays null until the program registers it, and the view holds a reference to it
  // from then on.
  wv::ICoreWebView2WebResourceRequestedEventHandler* on_resource_ = nullptr;
  wv::ICoreWebView2WebMessageReceivedEventHandler* on_message_ = nullptr;
  wv::ICoreWebView2NavigationStartingEventHandler* on_navigation_ = nullptr;
  wv::ICoreWebView2NewWindowRequestedEventHandler* on_new_window_ = nullptr;
  wv::ICoreWebView2ProcessFailedEventHandler* on_process_failed_ = nullptr;
};

// The double draws nothing, so this keeps the visibility, bounds and parent it is told, for the
// getters to return, and logs changes of the first two.
class Controller final : public Object<wv::ICoreWebView2Controller, wv::kIidController> {
 public:
  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override {
    *visible = visible_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override {
    visible_ = visible;
    record(std::string("controller.IsVisible = ") + (visible ? "true" : "false"));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override {
    *bounds = bounds_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
    bounds_ = bounds;
    // Logs the size without the position: left 10, top 20, right 810, bottom 620 gives "800x600".
    record("controller.Bounds = " + std::to_string(bounds.right - bounds.left) + "x" +
           std::to_string(bounds.bottom - bounds.top));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double) override { return E_NOTIMPL; }
  ZW_NOT_USED_EVENT(ZoomFactorChanged)
  HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT, double) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MoveFocus(wv::MoveFocusReason) override { return E_NOTIMPL; }
  ZW_NOT_USED_EVENT(MoveFocusRequested)
  ZW_NOT_USED_EVENT(GotFocus)
  ZW_NOT_USED_EVENT(LostFocus)
  ZW_NOT_USED_EVENT(AcceleratorKeyPressed)
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) override {
    *parent = parent_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parent) override {
    parent_ = parent;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return S_OK; }
  // Logged, and nothing is torn down: the objects live on until their references are released.
  HRESULT STDMETHODCALLTYPE Close() override {
    record("controller.Close");
    return S_OK;
  }
  // Makes a new view at each call, and the caller owns the reference. Handlers belong to the view
  // they were added to, so the program has to keep the one it got and navigate that one.
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(wv::ICoreWebView2** web_view) override {
    *web_view = new WebView();
    return S_OK;
  }

  // Public so that the environment can set it before the program first sees the controller.
  HWND parent_ = nullptr;

 private:
  BOOL visible_ = TRUE;
  RECT bounds_{};
};

// The object the program gets from the export below. It makes controllers, and the responses that
// the program hands to RequestArgs.
class Environment final : public Object<wv::ICoreWebView2Environment, wv::kIidEnvironment> {
 public:
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, wv::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
    // The title tells the test which window the view was put in; longer ones are cut to 127
    // characters.
    wchar_t title[128] = {};
    GetWindowTextW(parent, title, 128);
    record("CreateCoreWebView2Controller in \"" + utf8(title) + "\"" +
           (GetParent(parent) == nullptr ? ", a top-level window" : ", a child window"));
    // The call returns before the handler is used, so the handler needs a reference that lasts
    // until the queued task has run.
    handler->AddRef();
    later([handler, parent] {
      auto* controller = new Controller();
      controller->parent_ = parent;
      handler->Invoke(S_OK, controller);
      // Drops the creator's reference after the callback. A program that wants to keep the
      // controller has to take its own reference inside Invoke.
      controller->Release();
      handler->Release();
    });
    return S_OK;
  }
  // Copies status, headers and body into a new Response, whose reference passes to the caller. The
  // reason phrase is ignored.
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR, LPCWSTR headers,
                                                      wv::ICoreWebView2WebResourceResponse** response) override {
    auto* made = new Response();
    made->status = status;
    made->headers = headers ? headers : L"";
    // Reads from the stream's current position until a read fails or returns nothing, so the
    // position must be at the start of the content. A body of 10,000 bytes comes in as 4096, 4096
    // and 1808. Without a stream the body stays empty.
    if (content) {
      char chunk[4096];
      ULONG read = 0;
      while (SUCCEEDED(content->Read(chunk, sizeof chunk, &read)) && read > 0) made->body.append(chunk, read);
    }
    *response = made;
    return S_OK;
  }
  // A fixed version, so tests see the same text on each run. The caller frees it.
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override {
    *version = task_text(L"130.0.1.0");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(IUnknown*, wv::EventRegistrationToken*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(wv::EventRegistrationToken) override {
    return E_NOTIMPL;
  }
};

}  // namespace

// The DLL's entry point. extern "C" keeps the name free of C++ decoration, so it can be looked up
// by name. With a handler given it returns S_OK, and the outcome, good or bad, follows through
// that handler from the message loop.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool check_running_instance, int runtime_kind, PCWSTR user_data_folder, IUnknown* options,
    wv::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  // Logged before the checks, so a call without a handler or one meant to fail leaves its line as
  // well.
  record(std::string("CreateWebViewEnvironmentWithOptionsInternal ") + (check_running_instance ? "true" : "false") +
         ", kind " + std::to_string(runtime_kind) + ", data " + utf8(user_data_folder ? user_data_folder : L"") +
         ", options " + (options ? "given" : "none"));
  if (!handler) return E_POINTER;
  // A test asks for a failing runtime with this variable.
  wchar_t failing[16] = {};
  // Having any text in the variable is enough; its value isn't looked at.
  if (GetEnvironmentVariableW(L"ZW_TEST_WEBVIEW_FAIL", failing, 16) > 0) {
    handler->AddRef();
    later([handler] {
      // The failure arrives through the handler with a null environment, after the call itself has
      // succeeded, so it tests the program's completion path.
      handler->Invoke(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), nullptr);
      handler->Release();
    });
    return S_OK;
  }
  handler->AddRef();
  later([handler] {
    auto* environment = new Environment();
    handler->Invoke(S_OK, environment);
    // As with the controller, the program keeps the environment by taking its own reference during
    // Invoke.
    environment->Release();
    handler->Release();
  });
  return S_OK;
}
