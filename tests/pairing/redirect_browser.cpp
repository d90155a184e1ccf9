// zw-test-browser URL: the browser of the sign-in tests. It loads URL and
// follows redirects, as a browser does when the sign-in page sends it back to
// the companion's loopback callback. When ZW_TEST_BROWSER_LOG names a file, the
// URL it was given is appended to it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <curl/curl.h>

namespace {

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zw-test-browser URL\n");
    return 2;
  }
  if (const char* log = std::getenv("ZW_TEST_BROWSER_LOG")) std::ofstream(log, std::ios::app) << argv[1] << '\n';
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, argv[1]);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
  CURLcode code = curl_easy_perform(easy);
  curl_easy_cleanup(easy);
  if (code != CURLE_OK) {
    std::fprintf(stderr, "zw-test-browser: %s\n", curl_easy_strerror(code));
    return 1;
  }
  return 0;
}
