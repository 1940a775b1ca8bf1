// The ".anm" and ".anc" files: the exact saved layout, reading back, what every malformed file
// yields, the comma-decimal desktop, and saves that fail without touching the old file.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <locale>
#include <sstream>

#include "characters/animation_file.h"
#include "characters/animation_list.h"
#include "comma_locale.h"
#include "temp_data_dir.h"
#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps line ends as they are on disk, which the exact layout comparison needs. A file
// that cannot be opened reads as an empty string, so tests that care about existence ask for it
// separately.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text is on disk before the caller's next line.
void WriteWholeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The values exercise the number format: a negative, one that prints with an exponent, and one
// with more than six digits. keyCount is set by hand and must match the size of keys.
Animation TwoKeys() {
    Animation animation;
    animation.length = 60.0f;
    animation.keys.resize(2);
    animation.keys[0].pose.xpos = 1.5708f;
    animation.keys[0].pose.ypos = -0.25f;
    animation.keys[0].pose.head = 1e-05f;
    animation.keys[0].pose.ffoot = 64.0f;
    animation.keys[1].time = 30.0f;
    animation.keys[1].pose.torso = 0.123456789f;
    animation.keyCount = 2;
    return animation;
}

// The header line has the key count and the length. Each key is then its time and 14 channel
// values, one to a line, with a blank line after the header and after each key. The torso value
// 0.123456789 is saved as 0.123457.
const char* const kTwoKeysText =
    "2 60\n\n"
    "0\n1.5708\n-0.25\n1e-05\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n64\n\n"
    "30\n0\n0\n0\n0.123457\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n\n";

void ExpectSameToSixDigits(const Animation& a, const Animation& b) {
    // The loop below indexes both lists by the size of the first, so the sizes must agree first. A
    // failed assertion here leaves only this helper, not the test that called it.
    ASSERT_EQ(a.keys.size(), b.keys.size());
    EXPECT_EQ(a.keyCount, b.keyCount);
    EXPECT_EQ(a.length, b.length);
    for (size_t k = 0; k < a.keys.size(); ++k) {
        EXPECT_EQ(a.keys[k].time, b.keys[k].time);
        for (int c = 0; c < POSE_CHANNELS; ++c) {
            // POSE_CHANNEL holds pointers to members, so one loop visits every channel and finds
            // its name at the same index.
            const float x = a.keys[k].pose.*POSE_CHANNEL[c], y = b.keys[k].pose.*POSE_CHANNEL[c];
            // The tolerance is absolute up to 1 and relative above it: 1e-5 for the torso value,
            // whose rounding costs about 2e-7, and 0.00064 for 64.
            EXPECT_NEAR(x, y, 1e-5f * std::max(1.0f, std::fabs(x))) << k << " " << POSE_CHANNEL_NAME[c];
        }
    }
}

TEST(AnimationFile, SavesTheExactLayoutAndReadsItBack) {
    TempDataDir dir;
    ASSERT_TRUE(SaveAnimationFile("walk.anm", TwoKeys()));
    EXPECT_EQ(ReadWholeFile("walk.anm"), kTwoKeysText);
    Animation read;
    ASSERT_TRUE(LoadAnimationFile("walk.anm", read));
    EXPECT_FALSE(read.placeholder);
    ExpectSameToSixDigits(read, TwoKeys());
    EXPECT_FALSE(std::filesystem::exists("walk.anm.tmp"));
}

// The locale built around this facet takes ownership of it, so the plain new in the tests needs no
// delete.
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(AnimationFile, TheCommaDecimalDesktopReadsAndWritesTheSame) {
    CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale is installed and none could be generated";
    // The streams' own default locale, too, writes and reads a comma.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
    // A stream takes the global locale when it is constructed, so this one must be created after
    // the comma locale is installed to test anything.
    std::ostringstream out;
    WriteAnimation(out, TwoKeys());
    Animation read;
    const bool parsed = ParseAnimation(kTwoKeysText, read);
    Animation comma;
    // Reading the comma as a decimal point would give a length of 1.5. The parser must refuse it
    // even where the desktop writes numbers that way.
    const bool commaParsed = ParseAnimation("1 1,5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", comma);
    // The classic locale is restored before the first check, because a failed ASSERT returns at
    // once and would leave the comma to all later tests.
    std::locale::global(std::locale::classic());
    EXPECT_EQ(out.str(), kTwoKeysText);
    ASSERT_TRUE(parsed);
    ExpectSameToSixDigits(read, TwoKeys());
    EXPECT_FALSE(commaParsed);
}

// Every malformed text parses to the placeholder, and the well-formed variants parse whole.
void ExpectMalformedTable() {
    // A complete key, time 0 and channels 1 to 14. The leading space lets it be appended directly
    // to a header or to another key.
    const std::string key = " 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14";
    const struct {
        const char* what;
        std::string text;
    } rows[] = {
        {"empty", ""},
        {"no keys", "0 60"},
        {"a count beyond the limit", "10001 60" + key},
        {"a huge count", "4000000000 60" + key},
        {"a negative count", "-1 60" + key},
        {"a count with a fraction", "1.0 60" + key},
        {"no length", "1"},
        {"cut in the middle of a key", "2 60" + key + " 30 1 2"},
        {"nan", "nan"},
        {"a nan key value", "1 60 0 1 nan 3 4 5 6 7 8 9 10 11 12 13 14"},
        {"an infinite length", "1 inf" + key},
        {"a word", "abc"},
        {"a number glued to a word", "1 60 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14abc"},
        {"beyond float", "1 1e999" + key},
        {"length 0 with two keys", "2 0" + key + key},
        {"a negative length", "1 -60" + key},
        {"a doubled sign", "1 +-60" + key},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starting from two keys and a length of 60 shows that a failed parse replaces the old
        // contents instead of leaving them or mixing them with what it had read.
        Animation read = TwoKeys();
        std::string why;
        EXPECT_FALSE(ParseAnimation(row.text, read, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(read.placeholder);
        // The checks below read keys[0], so a wrong size has to stop here.
        ASSERT_EQ(read.keys.size(), 1u);
        EXPECT_EQ(read.keyCount, 1u);
        EXPECT_EQ(read.length, 1.0f);
        EXPECT_EQ(read.keys[0].time, 0.0f);
        EXPECT_EQ(read.keys[0].pose.torso, 0.0f);
    }
    // Well-formed variants: any white space, a plus sign, anything after the last key.
    Animation read;
    // Text after the last key is ignored only when white space separates it: this passes, while
    // the row that ends in 14abc is refused.
    EXPECT_TRUE(ParseAnimation("1\t+60\r\n 0 1 2 3 4 5 6 7 8 9 10 11 12 13 1e-3 trailing words", read));
    EXPECT_EQ(read.length, 60.0f);
    EXPECT_FLOAT_EQ(read.keys[0].pose.ffoot, 0.001f);
}

TEST(AnimationFile, EveryMalformedFileYieldsThePlaceholder) { ExpectMalformedTable(); }

TEST(AnimationFile, TheCommaDecimalDesktopRejectsAndAcceptsTheSame) {
    CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale is installed and none could be generated";
    std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
    // An assertion that fails inside the table returns only from that function, so the next line
    // still restores the classic locale.
    ExpectMalformedTable();
    std::locale::global(std::locale::classic());
}

TEST(AnimationFile, AnUnreadableFileLoadsAsThePlaceholder) {
    TempDataDir dir;
    // On some systems a folder can be opened like a file and fails only when read, so this covers
    // a failure later than that of a missing file.
    std::filesystem::create_directory("folder.anm");
    WriteWholeFile("cut.anm", "2 60 0 1 2");
    for (const char* path : {"missing.anm", "folder.anm", "cut.anm"}) {
        Animation read;
        EXPECT_FALSE(LoadAnimationFile(path, read)) << path;
        EXPECT_TRUE(read.placeholder) << path;
    }
}

// Writes the first half of the file, then fails as a full disk would.
void FailHalfway(std::ostream& out, const Animation& animation) {
    // The whole text is produced in memory first, since half of it can only be measured once its
    // full size is known.
    std::ostringstream whole;
    WriteAnimation(whole, animation);
    out << whole.str().substr(0, whole.str().size() / 2);
    // The writer reports nothing by itself. The stream state is the only sign of failure, so the
    // save has to check it after the writer returns.
    out.setstate(std::ios::badbit);
}

TEST(AnimationFile, AFailedSaveKeepsTheOldFile) {
    TempDataDir dir;
    WriteWholeFile("old.anm", "old contents");
    // The failing writer has already put out half of the new text, so the old contents survive
    // only if that half went somewhere other than old.anm.
    EXPECT_FALSE(SaveAnimationFile("old.anm", TwoKeys(), FailHalfway));
    EXPECT_EQ(ReadWholeFile("old.anm"), "old contents");
    EXPECT_FALSE(std::filesystem::exists("old.anm.tmp"));
    EXPECT_FALSE(SaveAnimationFile("no_such_folder/new.anm", TwoKeys()));
    EXPECT_FALSE(std::filesystem::exists("no_such_folder"));
}

TEST(AnimationList, EntriesAsPresentAtMostTheCount) {
    // The announced number is kept as read, even when negative or far too large, and 0 stands for
    // one that cannot be read. It only caps the entries: 9 announced with two pairs present gives
    // two, 1 announced gives one.
    const struct {
        const char* text;
        int announced;
        std::vector<std::string> names;
    } rows[] = {
        {"2 anim/a.anm stand anim\\b.anm run", 2, {"stand", "run"}},
        {"3 a.anm stand b.anm run c.anm stand", 3, {"stand", "run", "stand"}},  // both stay
        {"1 a.anm stand b.anm run", 1, {"stand"}},
        {"9 a.anm stand b.anm run", 9, {"stand", "run"}},
        {"2147483647 a.anm stand b.anm", 2147483647, {"stand"}},  // a path without a name is no entry
        {"0 a.anm stand", 0, {}},
        {"-3 a.anm stand", -3, {}},
        {"", 0, {}},
        {"abc a.anm stand", 0, {}},
    };
    for (const auto& row : rows) {
        const AnimationList list = ParseAnimationList(row.text);
        EXPECT_EQ(list.announced, row.announced) << row.text;
        ASSERT_EQ(list.entries.size(), row.names.size()) << row.text;
        for (size_t i = 0; i < row.names.size(); ++i) EXPECT_EQ(list.entries[i].name, row.names[i]) << row.text;
    }
    // Backslashes in a path become forward slashes, so lists written with either kind give the
    // same path.
    EXPECT_EQ(ParseAnimationList("1 anim\\b.anm run").entries[0].path, "anim/b.anm");
    TempDataDir dir;
    EXPECT_TRUE(LoadAnimationList("missing.anc").entries.empty());
}

}  // namespace
