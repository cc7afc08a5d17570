#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "draw/text.h"

TEST(Asciiify, FoldsTurkishLettersAndPassesTheRest) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"SES AÇIK", "SES ACIK"},
        {"Sarkılar", "Sarkilar"},
        {"İğüşöç", "Igusoc"},
        {"ÇÖÜĞŞ", "COUGS"},
        {"plain ascii 123", "plain ascii 123"},
        {"", ""},
        {"\xC3\xA9", "?"},                 // another Latin letter
        {"ab\xC4", "ab\xC4"},              // a lead byte at the very end is copied
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // a three-byte character passes through
        {"\xC5"
         "A",
         "?"},  // an unlisted second byte is swallowed
    };
    for (const auto& c : cases) EXPECT_EQ(Asciiify(c.in), c.out) << c.in;
}

TEST(FormatScore, SuffixesRoundingAndExtremes) {
    const struct {
        int64_t score;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1k"},
        {-1000, "-1k"},
        {1049, "1k"},
        {1050, "1.1k"},
        {1234, "1.2k"},
        {1250, "1.3k"},
        {9999, "10k"},
        {999499, "999.5k"},
        {999950, "1M"},  // rounding carries into the next suffix
        {999999, "1M"},
        {999950000, "1B"},
        {1000000, "1M"},
        {1050000, "1.1 M"},  // the space only with "M" and a decimal point
        {1500000, "1.5 M"},
        {12345678, "12.3 M"},
        {-1500000, "-1.5 M"},
        {2000000, "2M"},
        {1500000000, "1.5B"},
        {1234567890123, "1.2T"},
        {1000000000000000, "1000T"},
        {std::numeric_limits<int64_t>::max(), "9223372T"},
        {std::numeric_limits<int64_t>::min(), "-9223372T"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatScore(c.score), c.text) << c.score;
}
