// Semantic version order, minisign signatures and reading the release manifest.
#include <gtest/gtest.h>

#include "app/update_release.hpp"
#include "common/minisign.hpp"
#include "common/minisign_sign.hpp"
#include "common/semver.hpp"

namespace {

// Checks the parts of updating that need neither server nor disk: ordering version texts,
// verifying minisign signatures and turning a release manifest into an offer. Each part is driven
// mostly by a table whose label or input is printed when a case fails. compare reduces the result
// of compare_semver to -1, 0 or 1, so the version table can hold exact values. Both of its texts
// must parse, since the parsed versions are dereferenced whatever the check before them found.
int compare(const char* a, const char* b) {
  auto x = zw::parse_semver(a);
  auto y = zw::parse_semver(b);
  EXPECT_TRUE(x && y) << a << " " << b;
  int c = zw::compare_semver(*x, *y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TEST(SemVer, OrdersAsSemanticVersions) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Numbers compare as numbers, so 0.18.10 is above 0.18.2 although its text sorts lower. A
  // pre-release ranks below its release, a shorter identifier list below a longer one it begins,
  // and a number below a word. In rc.1 against beta.11 the words decide before the numbers are
  // reached. A leading v and build metadata don't count.
  const Case cases[] = {
      {"0.18.2", "0.18.2", 0},       {"0.18.2", "0.18.10", -1},     {"0.19.0", "0.18.99", 1},
      {"1.0.0", "0.99.99", 1},       {"v0.18.3", "0.18.3", 0},      {"1.0.0-rc.1", "1.0.0", -1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1}, {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
      {"1.0.0-beta.2", "1.0.0-beta.11", -1}, {"1.0.0-rc.1", "1.0.0-beta.11", 1},
      {"1.0.0+build.5", "1.0.0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(SemVer, RefusesWhatIsNotAVersion) {
  // Too few or too many parts, leading zeros (also in a numeric pre-release part), an empty
  // pre-release and a trailing space are each refused rather than repaired.
  for (const char* text : {"", "0.18", "0.18.2.1", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-01", "latest", "1.2.3 "}) {
    EXPECT_FALSE(zw::parse_semver(text)) << '"' << text << '"';
  }
}

class Minisign : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so both key pairs are fresh every time and no
  // expected value can be a fixed key.
  zw::MinisignSecretKey signer = zw::generate_minisign_key();
  zw::MinisignSecretKey stranger = zw::generate_minisign_key();
  // The explicit length carries the text past the embedded zero, where a C string would end. The
  // literal is split after \x7f because the E of ELF is a hex digit and would join the escape.
  std::string file = std::string("\x7f" "ELF a release file\0 with a zero byte", 36);
  zw::MinisignPublicKey key() { return *zw::parse_minisign_public_key(zw::minisign_public_key_text(signer)); }
};

TEST_F(Minisign, ReadsThePublicKeyInEachOfItsForms) {
  const std::string two_lines = zw::minisign_public_key_text(signer);
  // The key line follows the comment line; its 56 base64 characters hold 42 bytes: a 2-byte
  // algorithm, an 8-byte key id and the 32-byte key.
  const std::string key_line = two_lines.substr(two_lines.find('\n') + 1, 56);
  for (const std::string& form : {two_lines, zw::encode_base64(two_lines), key_line}) {
    auto key = zw::parse_minisign_public_key(form);
    ASSERT_TRUE(key) << form;
    EXPECT_EQ(key->key_id, signer.key_id);
    EXPECT_EQ(key->key, signer.public_key.key);
  }
  // 152 base64 characters stand for 112 to 114 bytes, so this also pins the length of the comment
  // line.
  EXPECT_EQ(zw::encode_base64(two_lines).size(), 152u);
  EXPECT_FALSE(zw::parse_minisign_public_key("RWQ-not-a-key"));
}

TEST_F(Minisign, AcceptsOnlyTheSignersSignatureOverTheSameBytes) {
  struct Case {
    const char* what;
    std::string signature;
    std::string data;
    const char* error;  // empty: verifies
  };
  std::string good = zw::minisign_sign(signer, file, "timestamp:1\tfile:zestwick-companion", true);
  std::string forged_comment = good;
  // Only the trusted comment changes, by one digit at the same length. The signature over the file
  // still fits, so this case reaches the separate check of the comment.
  forged_comment.replace(forged_comment.find("timestamp:1"), 11, "timestamp:2");
  // The stranger signs the unchanged file, so the error must name the key and not blame the
  // download.
  const Case cases[] = {
      {"prehashed", good, file, ""},
      {"prehashed, as base64", zw::encode_base64(good), file, ""},
      {"over the whole file", zw::minisign_sign(signer, file, "c", false), file, ""},
      {"another key", zw::minisign_sign(stranger, file, "c", true), file, "the signature was made with another key"},
      {"changed file", good, file + "!", "the signature does not match the downloaded file"},
      {"cut file", good, file.substr(0, 10), "the signature does not match the downloaded file"},
      {"changed trusted comment", forged_comment, file, "the signature's trusted comment does not verify"},
      {"not a signature", "untrusted comment: x\nAAAA\n", file, "the signature is not a minisign signature"},
  };
  for (const Case& c : cases) {
    auto verified = zw::verify_minisign(key(), c.signature, c.data);
    if (*c.error == '\0') {
      EXPECT_TRUE(verified) << c.what << ": " << verified.error();
    } else {
      ASSERT_FALSE(verified) << c.what;
      // Only the start of the message is fixed; details may follow it.
      EXPECT_TRUE(verified.error().starts_with(c.error)) << c.what << ": " << verified.error();
    }
  }
}

TEST(ReleaseManifest, OffersOnlyANewerReleaseWithOurPlatform) {
  auto manifest = [](const char* version, const zw::Json& platforms) {
    return zw::Json{{"version", version},
                    {"notes", "Fixes"},
                    {"pub_date", "2026-12-01T10:00:00+00:00"},
                    {"platforms", platforms}};
  };
  const zw::Json ours = {{"linux-x86_64", {{"url", "https://guild.example/c"}, {"signature", "sig"}}}};
  const zw::Json windows_only = {{"windows-x86_64", {{"url", "https://guild.example/c.exe"}, {"signature", "s"}}}};
  const zw::Json plain_http = {{"linux-x86_64", {{"url", "http://guild.example/c"}, {"signature", "sig"}}}};
  struct Case {
    const char* what;
    zw::Json manifest;
    const char* outcome;  // "none", "offer" or the start of the failure
  };
  // The version is judged before the platform: a Windows-only manifest at 0.18.2 is simply no
  // offer, while the same platforms at 0.19.0 are an error.
  const Case cases[] = {
      {"same version", manifest("0.18.2", ours), "none"},
      {"same version, other platforms only", manifest("0.18.2", windows_only), "none"},
      {"older", manifest("0.17.9", ours), "none"},
      {"newer", manifest("0.19.0", ours), "offer"},
      {"newer without our platform", manifest("0.19.0", windows_only), "the release 0.19.0 has no download for linux-x86_64"},
      {"newer over plain http", manifest("0.19.0", plain_http), "the release file must come over https"},
      {"no version", zw::Json{{"platforms", ours}}, "the release manifest has no version"},
      {"version not semantic", manifest("next", ours), "the release manifest's version is not a semantic version"},
      {"not an object", zw::Json::array(), "the release manifest is not a JSON object"},
  };
  for (const Case& c : cases) {
    auto offer = zw::read_release_manifest(c.manifest, zw::kUpdateTargetLinux, "0.18.2");
    // There are three outcomes: a failure, a success holding no offer, and a success holding one.
    // That is why the result is tested first and its content second.
    std::string outcome = !offer ? offer.error() : (*offer ? "offer" : "none");
    EXPECT_TRUE(outcome.starts_with(c.outcome)) << c.what << ": " << outcome;
  }

  auto offer = zw::read_release_manifest(manifest("0.19.0", ours), zw::kUpdateTargetLinux, "0.18.2");
  ASSERT_TRUE(offer && *offer);
  auto page = zw::update_offer_json(**offer);
  EXPECT_EQ(page["version"], "0.19.0");
  EXPECT_EQ(page["currentVersion"], "0.18.2");
  EXPECT_EQ(page["body"], "Fixes");
  EXPECT_EQ(page["date"], "2026-12-01T10:00:00+00:00");
  // The page gets the manifest back whole, including the platforms that the fields above leave
  // out.
  EXPECT_EQ(page["rawJson"], manifest("0.19.0", ours));
}

}  // namespace
