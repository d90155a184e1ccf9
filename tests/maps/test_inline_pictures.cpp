/*
 * Tests the step that replaces picture links in a map's SVG with data: URLs, or with an empty
 * value when a picture may not or cannot be had. Two local HTTP servers stand in for an allowed
 * and a foreign host, and their request logs show what was really fetched, not just what the text
 * ended up as. The fixture points the deployment at the first server and gives each test new rules
 * and an empty cache. Further tests cover media types, size limits, redirects and the host rules.
 */
#include <gtest/gtest.h>

#include "common/deployment.hpp"
#include "map_service.hpp"
#include "support/helpers.hpp"
#include "sync/maps/inline_pictures.hpp"

namespace {


// Pictures on the service (the development base URL) and on a second,
// foreign loopback host.
class InlinePictures : public ::testing::Test {
 protected:
  zwtest::MapService service;
  zwtest::MapService foreign;
  // Member order matters: the service must be up before its URL goes into the environment, and the
  // variable must be set before deployment() is read for the rules below.
  zwtest::EnvScope base{"ZESTWICK_BASE_URL", service.url()};
  zw::PictureRules rules = zw::picture_rules(*zw::deployment());
  zw::PictureCache cache;
  const std::string png = zwtest::solid_png(4, 4, 0x336699);

  std::string inline_href(const std::string& value) {
    return zw::inline_pictures("<image href=\"" + value + "\"/>", rules, cache);
  }
  // Targets as they were sent, query included, in order of arrival.
  std::vector<std::string> service_paths() const {
    std::vector<std::string> out;
    for (const auto& r : service.requests()) out.push_back(r.target);
    return out;
  }
};

}  // namespace

TEST_F(InlinePictures, HrefValuesBecomeDataUrlsOrEmpty) {
  service.set_file("/pics/a.png", png);
  service.set_file("/pics/missing.png", "gone", 404);
  foreign.set_file("/pics/a.png", png);
  // The whole picture as a data: URL, which is what an href turns into when its download succeeds.
  const std::string inlined = zw::picture_data_url(png);
  struct Case {
    std::string value;
    std::string expected;
  };
  const Case cases[] = {
      {"#marker", "#marker"},
      {"data:image/png;base64,AAAA", "data:image/png;base64,AAAA"},
      {"/pics/a.png", inlined},                       // a path on the service
      {service.url() + "/pics/a.png", inlined},       // the same URL written whole (from the cache)
      {"/pics/missing.png", ""},                      // 404
      {foreign.url() + "/pics/a.png", ""},            // a host outside the allowed ones
      {"//127.0.0.1/pics/a.png", ""},                 // not a path on the service
      {"pics/a.png", ""},                             // relative: no URL at all
      {"file:///etc/hostname", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(inline_href(c.value), "<image href=\"" + c.expected + "\"/>") << c.value;
  // Two requests for ten values: the full URL of a.png is served from the cache filled by its
  // path, and the refused values are turned down before anything is sent.
  EXPECT_EQ(service_paths(), (std::vector<std::string>{"/pics/a.png", "/pics/missing.png"}));
  // The foreign server has the file and would have answered, so an empty log proves it was never
  // asked.
  EXPECT_TRUE(foreign.requests().empty());
  for (const auto& r : service.requests()) EXPECT_FALSE(r.authorization) << r.target;
}

TEST_F(InlinePictures, EveryHrefSpellingInBothQuotesAndNothingElse) {
  service.set_file("/p.png", png);
  const std::string data = zw::picture_data_url(png);
  // xlink:href and href are both replaced and keep their own quotes, while src stays as it was.
  EXPECT_EQ(zw::inline_pictures("<a xlink:href='/p.png'><image href=\"/p.png\" src=\"/p.png\"/></a>", rules, cache),
            "<a xlink:href='" + data + "'><image href=\"" + data + "\" src=\"/p.png\"/></a>");
  // Spellings with spaces are not recognised; an unclosed value ends the scan.
  EXPECT_EQ(zw::inline_pictures("<image href = '/p.png'/>", rules, cache), "<image href = '/p.png'/>");
  EXPECT_EQ(zw::inline_pictures("<image href='/p.png/>", rules, cache), "<image href='/p.png/>");
  // A quote of the other kind inside the value belongs to it.
  service.set_file("/it's.png", png);
  // The value ends at the same kind of quote that opened it, so the apostrophe is part of the
  // path.
  EXPECT_EQ(zw::inline_pictures("<image href=\"/it's.png\"/>", rules, cache), "<image href=\"" + data + "\"/>");
}

TEST_F(InlinePictures, CharacterReferencesAreDecodedOnce) {
  // The name itself contains "&lt;". Decoding "&amp;lt;" once gives that name; decoding it twice
  // would ask for "/pics/<.png", which is not there and would leave the href empty.
  service.set_file("/pics/&lt;.png", png);
  service.set_file("/pics/q.png", png);
  EXPECT_NE(inline_href("/pics/q.png?a=1&amp;b=2"), "<image href=\"\"/>");
  EXPECT_NE(inline_href("/pics/&amp;lt;.png"), "<image href=\"\"/>");
  const auto seen = service.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, "/pics/q.png?a=1&b=2");
  // Compares the decoded path, since the target may carry percent escapes.
  EXPECT_EQ(seen[1].path, "/pics/&lt;.png");

  struct Case {
    const char* in;
    const char* out;
  };
  // Five references are decoded: &lt; &gt; &quot; &#39; and &amp;. Others, such as &nbsp; or
  // &#40;, and a lone ampersand pass through unchanged.
  for (Case c : {Case{"&amp;lt;", "&lt;"}, Case{"&lt;&gt;&quot;&#39;&amp;", "<>\"'&"}, Case{"&nbsp;&#40;&", "&nbsp;&#40;&"},
                 Case{"a&amp;&amp;b", "a&&b"}}) {
    EXPECT_EQ(zw::decode_character_references(c.in), c.out) << c.in;
  }
}

TEST_F(InlinePictures, MediaTypeFromTheFirstBytes) {
  struct Case {
    std::string bytes;
    const char* type;
  };
  // The strings with zero bytes give their length, or they would end at the first zero. A WebP
  // file needs both RIFF and WEBP and at least 16 bytes here; whatever is not recognised, even
  // nothing at all, counts as SVG.
  const Case cases[] = {
      {png, "image/png"},
      {std::string("\xFF\xD8\xFF\xE0", 4), "image/jpeg"},
      {"GIF89a....", "image/gif"},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
      {std::string("RIFF\x10\0\0\0WEBP", 12), "image/svg+xml"},  // too short for a WebP file
      {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), "image/svg+xml"},
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml"},
      {"", "image/svg+xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(zw::picture_media_type(c.bytes), c.type) << c.bytes;
  // Standard Base64 with padding.
  EXPECT_EQ(zw::picture_data_url("\x89PNG\r\n\x1a\n"), "data:image/png;base64,iVBORw0KGgo=");
  // Six bytes make eight characters with no padding, and the final '+' tells the standard alphabet
  // from the URL-safe one, which has '-' there.
  EXPECT_EQ(zw::picture_data_url("GIF8?>"), "data:image/gif;base64,R0lGOD8+");
}

// 41 pictures in one map: 40 downloads, the 41st stays failed for the sync;
// the cache serves the next map without asking again.
TEST_F(InlinePictures, FortyDownloadsPerMapAndTheCacheIsShared) {
  std::string svg;
  for (int i = 0; i < 41; ++i) {
    service.set_file("/p" + std::to_string(i) + ".png", png);
    svg += "<image href='/p" + std::to_string(i) + ".png'/>";
  }
  std::string first = zw::inline_pictures(svg, rules, cache);
  EXPECT_EQ(service.requests().size(), 40u);
  EXPECT_NE(first.find("<image href='data:image/png"), std::string::npos);
  EXPECT_TRUE(first.ends_with("<image href=''/>"));
  // A new map, yet /p40.png stays empty although the server has it: its failure was kept in the
  // cache. /p3.png comes from the same cache, so the request count below is still 40.
  EXPECT_EQ(zw::inline_pictures("<image href='/p40.png'/><image href='/p3.png'/>", rules, cache),
            "<image href=''/><image href='" + zw::picture_data_url(png) + "'/>");
  EXPECT_EQ(service.requests().size(), 40u);
}

TEST_F(InlinePictures, PicturesOverTenMebibytesFail) {
  // Exactly 10,485,760 bytes still pass and one more fails. The content is no picture, which
  // download_picture() does not mind.
  service.set_file("/exact.png", std::string(10 * 1024 * 1024, 'x'));
  service.set_file("/over.png", std::string(10 * 1024 * 1024 + 1, 'x'));
  // This body is sent in chunks with no length announced, so the limit has to be applied while the
  // bytes arrive.
  service.set_endless("/endless.png");
  EXPECT_TRUE(zw::download_picture(rules, service.url() + "/exact.png"));
  EXPECT_FALSE(zw::download_picture(rules, service.url() + "/over.png"));
  EXPECT_FALSE(zw::download_picture(rules, service.url() + "/endless.png"));
}

TEST_F(InlinePictures, RedirectsAreFollowedOnlyToAllowedHosts) {
  service.set_file("/real.png", png);
  service.set_redirect("/moved.png", service.url() + "/real.png");
  // The two servers differ only in their port, so on the development URL the port is part of what
  // is allowed.
  service.set_redirect("/away.png", foreign.url() + "/real.png");
  foreign.set_file("/real.png", png);
  EXPECT_EQ(zw::download_picture(rules, service.url() + "/moved.png"), png);
  EXPECT_FALSE(zw::download_picture(rules, service.url() + "/away.png"));
  // The target of a redirect is checked before it is followed; refusing the bytes afterwards would
  // still leave a request here.
  EXPECT_TRUE(foreign.requests().empty());
}

// The hosts of a deployment: https on exactly the three hosts.
TEST(PictureHosts, OnlyHttpsOnTheThreeHosts) {
  zw::Deployment d;
  d.base_url = "https://guild.zestwick.app";
  d.picture_hosts = {"guild.zestwick.app", "media.zestwick.app", "cdn.zestwick.app"};
  const zw::PictureRules rules = zw::picture_rules(d);
  struct Case {
    const char* url;
    bool allowed;
  };
  // The host must match whole, in upper or lower case, and on https any port will do, as 8443
  // shows. An allowed name that is only the start of a longer host, or part of the path, does not
  // count. A user name before the host is refused even when the host is right.
  const Case cases[] = {
      {"https://guild.zestwick.app/a.png", true},
      {"https://MEDIA.zestwick.app/a.png?x=1", true},
      {"https://cdn.zestwick.app:8443/a.png", true},
      {"http://guild.zestwick.app/a.png", false},
      {"ftp://guild.zestwick.app/a.png", false},
      {"https://evil.example/a.png", false},
      {"https://guild.zestwick.app.evil.example/a.png", false},
      {"https://evil.example/guild.zestwick.app/a.png", false},
      {"https://user@guild.zestwick.app/a.png", false},
      {"https://evil.example\\@guild.zestwick.app/a.png", false},
      {"https://zestwick.app/a.png", false},
      {"http://127.0.0.1/a.png", false},
      {"/a.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(zw::allowed_picture_url(rules, c.url).has_value(), c.allowed) << c.url;
}
