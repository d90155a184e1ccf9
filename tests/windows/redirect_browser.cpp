// zw-test-browser.exe URL: the browser of the sign-in comparison under Wine,
// a Windows program as a player's browser is. It loads URL through WinHTTP,
// which follows redirects as a browser does, so the sign-in page sends it on
// to the companion's loopback callback. Exits 0 once the last page arrived
// (whatever its status, as a browser shows any page), 1 when loading failed.
#include <cstdio>
#include <string>

#include <windows.h>
#include <winhttp.h>

namespace {

struct Handle {
  HINTERNET value = nullptr;
  Handle(HINTERNET handle) : value(handle) {}
  ~Handle() {
    if (value) WinHttpCloseHandle(value);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  explicit operator bool() const { return value != nullptr; }
};

int failed(const char* step) {
  std::fprintf(stderr, "zw-test-browser: %s failed (error %lu)\n", step, GetLastError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zw-test-browser URL\n");
    return 2;
  }
  std::wstring url(argv[1], argv[1] + std::char_traits<char>::length(argv[1]));  // the sign-in URL is ASCII
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return failed("reading the URL");
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  const std::wstring target = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  Handle session(WinHttpOpen(L"zw-test-browser", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return failed("WinHttpOpen");
  WinHttpSetTimeouts(session.value, 30000, 30000, 30000, 30000);
  Handle connection(WinHttpConnect(session.value, host.c_str(), parts.nPort, 0));
  if (!connection) return failed("WinHttpConnect");
  Handle request(WinHttpOpenRequest(connection.value, L"GET", target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES,
                                    parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return failed("WinHttpOpenRequest");
  if (!WinHttpSendRequest(request.value, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
    return failed("sending the request");
  if (!WinHttpReceiveResponse(request.value, nullptr)) return failed("receiving the answer");
  char buffer[4096];
  DWORD got = 0;
  do {
    if (!WinHttpReadData(request.value, buffer, sizeof buffer, &got)) return failed("reading the page");
  } while (got > 0);
  return 0;
}
