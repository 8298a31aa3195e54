// Request input: form decoding, server variables, encodings.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "gateway/HttpEng.h"
#include "support/FormRule.h"
#include "support/EngineHarness.h"

namespace {
TStringList Parse(const std::string& text) {
  TStringList fields(true);
  ParseFormText(text + "&", fields);
  return fields;
}
}  // namespace

TEST(FormDecoding, RepeatedNamesJoinInArrivalOrderUnderTheLastSpelling) {
  TStringList f = Parse("a=1&A=2");
  ASSERT_EQ(f.Count(), 1);
  EXPECT_EQ(f[0], "A=1\r\n2");
  f = Parse("a=&a=5");
  EXPECT_EQ(f.Value("a"), "\r\n5");
  f = Parse("k=1&x=9&k=2&k=3");
  EXPECT_EQ(f.Value("k"), "1\r\n2\r\n3");
}

TEST(FormDecoding, PairsWithoutTheirOwnEqualsSignOrNameAreSkipped) {
  TStringList f = Parse("x&y=2");
  ASSERT_EQ(f.Count(), 1);
  EXPECT_EQ(f.Value("y"), "2");
  f = Parse("=5&z=");
  ASSERT_EQ(f.Count(), 1);
  EXPECT_EQ(f[0], "z=");
  f = Parse("a=1&&b&c=3");
  EXPECT_EQ(f.Count(), 2);
  EXPECT_EQ(f.Value("c"), "3");
}

TEST(FormDecoding, ManyFieldsAtOnceGiveWhatTheRuleGivesFieldByField) {
  // Names that differ in case only, names with an encoded "=" (which make
  // entries of another name), Western letters, empty values, and a list
  // that already holds fields (the body's, before the query string's).
  const std::vector<std::string> names = {"a", "A", "b", "a%3Db", "A%3D", "%E5", "%C5", "ab", "a_b", "a-b", "k"};
  const std::vector<std::string> values = {"", "1", "x%3D", "b", "%3Db", "%0D%0A", "2"};
  std::mt19937 random(16);
  for (int round = 0; round < 300; ++round) {
    TStringList fast(true), slow(true);
    for (int pass = 0; pass < 2; ++pass) {
      std::string text;
      int n = static_cast<int>(random() % 25);
      for (int i = 0; i < n; ++i)
        text += names[random() % names.size()] + "=" + values[random() % values.size()] + "&";
      ParseFormText(text, fast);
      for (size_t start = 0; start < text.size();) {
        size_t amp = text.find('&', start), eq = text.find('=', start);
        AddOneByOne(slow, HttpUrlDecode(text.substr(start, eq - start)),
                    HttpUrlDecode(text.substr(eq + 1, amp - eq - 1)));
        start = amp + 1;
      }
      ASSERT_EQ(fast.Items(), slow.Items()) << text;
    }
  }
}

TEST(FormDecoding, FiftyThousandFieldsAreDecodedInWellUnderASecond) {
  std::string text;
  for (int i = 0; i < 50000; ++i)
    text += (i % 2 ? "kundid=" + std::to_string(i) : "f" + std::to_string(i) + "=v") + "&";
  TStringList fields(true);
  auto start = std::chrono::steady_clock::now();
  ParseFormText(text, fields);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // About half a second in the sanitizer build on an idle machine; the bound
  // leaves room for a busy one. A cost that grows with the square of the
  // fields takes well over a minute here.
  EXPECT_LT(seconds, 4.0);
  ASSERT_EQ(fields.Count(), 25001);
  const std::string kundid = fields.Value("KUNDID");
  EXPECT_EQ(kundid.substr(0, 9), "1\r\n3\r\n5\r\n");
  EXPECT_EQ(kundid.substr(kundid.size() - 7), "\r\n49999");
}

TEST(FormDecoding, NameRunsToTheFirstAndValueFromTheLastEqualsSign) {
  TStringList f = Parse("a=b=c");
  EXPECT_EQ(f.Value("a"), "c");
}

TEST(FormDecoding, AnEntryIsFoundByItsWholeNameWhateverItsCase) {
  TStringList l;
  for (const char* e : {"AB=1", "X", "a=2", "=tom", "K=V=W", "ABC=3", "A"}) l.Add(e);
  EXPECT_EQ(l.IndexOfName("a"), 2);  // not AB or ABC, whose names only begin so
  EXPECT_EQ(l.IndexOfName("ab"), 0);
  EXPECT_EQ(l.IndexOfName("Abc"), 5);
  EXPECT_EQ(l.IndexOfName("X"), -1);  // no '=': no name
  EXPECT_EQ(l.IndexOfName(""), 3);
  EXPECT_EQ(l.Value("k"), "V=W");
  EXPECT_EQ(l.IndexOfName("K=V"), -1);  // a name ends at the first '='
  EXPECT_EQ(l.IndexOfName("ABCD"), -1);
}

TEST(FormDecoding, DecodesPlusAndPercentEscapes) {
  EXPECT_EQ(HttpUrlDecode("%4g"), "%4g");
  EXPECT_EQ(HttpUrlDecode("%41%2b+"), "A+ ");
  EXPECT_EQ(HttpUrlDecode("50%"), "50%");
  EXPECT_EQ(HttpUrlDecode("%e5%C4"), "\xE5\xC4");
  TStringList f = Parse("Ftagnamn=sj%F6+hotell&q=%26%3D");
  EXPECT_EQ(f.Value("ftagnamn"), "sj\xF6 hotell");
  EXPECT_EQ(f.Value("q"), "&=");
}

TEST(Encoders, UrlAndHtmlEncoding) {
  EXPECT_EQ(HttpUrlEncode("a_b c"), "a%5Fb+c");
  EXPECT_EQ(HttpUrlEncode("A.z/9\\-"), "A.z/9\\%2D");
  EXPECT_EQ(HttpUrlEncode("\xE5"), "%E5");
  EXPECT_EQ(HttpHtmlEncode("<a href=\"x\">&\xE5</a>"), "&#60;a href=&#34;x&#34;&#62;&#38;&#229;&#60;/a&#62;");
  EXPECT_EQ(HttpUrlDecode(HttpUrlEncode("name=a b&c")), "name=a b&c");
}

TEST(ServerVariables, NamesAreNormalisedAndAliasesTried) {
  std::string out;
  RequestScope scope(out, {"HTTP_REFERER=http://x/", "SERVER_SOFTWARE=Apache/2.4", "QUERY=q=1", "IP=1.2.3.4"});
  EXPECT_EQ(HttpServerVariable("Http-Referer"), "http://x/");
  EXPECT_EQ(HttpServerVariable("http referer"), "http://x/");
  EXPECT_EQ(HttpServerVariable("SERVER_NAME"), "Apache/2.4");
  EXPECT_EQ(HttpServerVariable("Query_String"), "q=1");
  EXPECT_EQ(HttpRemoteAddr(), "1.2.3.4");
  EXPECT_EQ(HttpServerVariable("NO_SUCH_THING"), "");
}

TEST(ServerVariables, RefererFallsBackToTheShortName) {
  std::string out;
  RequestScope scope(out, {"REFERER=http://only-short/"});
  EXPECT_EQ(HttpServerVariable("HTTP_REFERER"), "http://only-short/");
}

TEST(ServerVariables, BasicAuthorisationIsDecoded) {
  std::string out;
  // "anna:hemligt ord" in Base64
  RequestScope scope(out, {"HTTP_AUTHORIZATION=Basic YW5uYTpoZW1saWd0IG9yZA=="});
  EXPECT_EQ(HttpServerVariable("AUTH_USER"), "anna");
  EXPECT_EQ(HttpServerVariable("AUTHENTICATED_PASSWORD"), "hemligt ord");
}

TEST(ServerVariables, AuthorisationWithoutColonGivesNothing) {
  std::string out;
  RequestScope scope(out, {"HTTP_AUTHORIZATION=Basic YW5uYQ=="});
  EXPECT_EQ(HttpServerVariable("AUTH_USER"), "");
  EXPECT_EQ(HttpServerVariable("AUTH_PASSWORD"), "");
}

TEST(FormFields, LookupIgnoresCaseTrimsAndFallsBackToTheDefault) {
  std::string out;
  RequestScope scope(out);
  ParseFormText("Vad=%20K%09&tom=+&", *ERS().FormFields);
  EXPECT_EQ(HttpFormField("VAD", ""), "K");
  EXPECT_EQ(HttpFormField("tom", "std"), "std");
  EXPECT_EQ(HttpFormField("saknas", "std"), "std");
  scope.Engine().SetTrimFormValues(false);
  EXPECT_EQ(HttpFormField("vad", ""), " K\t");
}

TEST(Browser, FamilyFromTheUserAgent) {
  struct Case {
    const char* agent;
    const char* family;
  } cases[] = {
      {"Opera/9.80 (Windows NT 6.1)", "OPERA"},
      {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", "MSIE"},
      {"Mozilla/5.0 (X11; Linux x86_64; rv:109.0) Gecko/20100101 Firefox/115.0", "NETSCAPE"},
      {"Mozilla/5.0 (compatible; Googlebot/2.1)", "UNKNOWN"},
      {"curl/8.0", "UNKNOWN"},
  };
  for (const auto& c : cases) {
    std::string out;
    RequestScope scope(out, {std::string("HTTP_USER_AGENT=") + c.agent});
    EXPECT_EQ(scope.Engine().BrowserFamily(), c.family) << c.agent;
  }
}
