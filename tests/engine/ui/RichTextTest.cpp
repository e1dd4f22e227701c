/*
 * Follows rich text from tag parsing through line layout to the glyphs of a Text label. The first
 * test compares the runs returned by RichText::Parse with a table, field by field. The layout test
 * derives its boxes from measured word and line sizes, so it does not depend on the metrics of a
 * particular font. The label test then checks how tag colours, alignment and best fit show up in
 * the finished mesh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace sky::test {
namespace {

// An expected run, filled in by position, so the field order matters to the table below. A size of
// 0 means that no absolute size was given, and scale holds the percentage form, so 50% is 0.5.
struct RunSpec {
    std::string text;
    bool bold = false, italic = false, nobr = false;
    float size = 0, scale = 1;
    const char* color = nullptr;  // "#RRGGBBAA" or null
};

std::string Hex(const Color& c) {
    char buf[16];
    auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

TEST(RichTextTest, ParsesTheTagsTheGameUses) {
    struct Case {
        const char* input;
        std::vector<RunSpec> runs;
    };
    // Tag names match in either case, short colours double each digit (#F00 gives FF0000), and a
    // colour without alpha is opaque. A tag that is unknown, has a bad value or closes nothing
    // stays in the text as one run with its neighbours.
    const Case cases[] = {
        {"plain", {{"plain"}}},
        {"a <b>bold</b> word", {{"a "}, {"bold", true}, {" word"}}},
        {"<i>x<b>y</b></i>", {{"x", false, true}, {"y", true, true}}},
        {"<color=#FF0000>red</color>", {{"red", false, false, false, 0, 1, "#FF0000FF"}}},
        {"<color=#00ff0080>g</color>", {{"g", false, false, false, 0, 1, "#00FF0080"}}},
        {"<color=#F00>r</color>", {{"r", false, false, false, 0, 1, "#FF0000FF"}}},
        {"<color=yellow>y</color>n", {{"y", false, false, false, 0, 1, "#FFFF00FF"}, {"n"}}},
        {"<color=\"blue\">b</color>", {{"b", false, false, false, 0, 1, "#0000FFFF"}}},
        {"<size=30>big</size>", {{"big", false, false, false, 30}}},
        {"<size=50%>half</size>", {{"half", false, false, false, 0, 0.5f}}},
        {"<nobr>no break</nobr>", {{"no break", false, false, true}}},
        {"<B>case</B>", {{"case", true}}},
        // Not tags: kept as text.
        {"a < b > c", {{"a < b > c"}}},
        {"<u>under</u>", {{"<u>under</u>"}}},
        {"</b>stray", {{"</b>stray"}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>"}}},
        {"<size=-3>x", {{"<size=-3>x"}}},
        // Unclosed tags run to the end; nested colours pop back.
        {"<b>open", {{"open", true}}},
        {"<color=red>r<color=blue>b</color>r</color>",
         {{"r", false, false, false, 0, 1, "#FF0000FF"}, {"b", false, false, false, 0, 1, "#0000FFFF"},
          {"r", false, false, false, 0, 1, "#FF0000FF"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto runs = RichText::Parse(c.input);
        // Stops here on a different count, because the loop indexes both lists with the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
            EXPECT_EQ(runs[i].italic, c.runs[i].italic);
            EXPECT_EQ(runs[i].noBreak, c.runs[i].nobr);
            EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size);
            EXPECT_FLOAT_EQ(runs[i].sizeScale, c.runs[i].scale);
            EXPECT_EQ(runs[i].color.has_value(), c.runs[i].color != nullptr);
            // The line above reports a colour present on one side only; this condition keeps such
            // a mismatch from dereferencing an empty optional or a null pointer.
            if (runs[i].color && c.runs[i].color) {
                EXPECT_EQ(Hex(*runs[i].color), c.runs[i].color);
            }
        }
    }
    EXPECT_EQ(RichText::Strip("<b>LV</b> <color=red>5</color>"), "LV 5");
    // Passing false turns tag handling off, so the markup itself is the text.
    EXPECT_EQ(RichText::Parse("<b>x</b>", false).front().text, "<b>x</b>");
}

TEST(RichTextTest, LayoutWrapsAtSpacesButNotInsideNobr) {
    TextSettings s;
    s.fontSize = 20;
    const float wordWidth = TextLayout::PreferredWidth("aaaa", s);
    // Two and a half words wide: two words and the space between them fit, a third does not.
    const Rect narrow(0, 0, wordWidth * 2.5f, 1000);
    EXPECT_EQ(TextLayout::Layout("aaaa aaaa aaaa", s, narrow).lineCount, 2);
    // The unbroken text stays on one line even though it is wider than the box.
    EXPECT_EQ(TextLayout::Layout("<nobr>aaaa aaaa aaaa</nobr>", s, narrow).lineCount, 1);
    EXPECT_EQ(TextLayout::Layout("a\nb\nc", s, narrow).lineCount, 3);
    // Truncation drops lines that do not fit; overflow keeps them.
    const float line = TextLayout::PreferredHeight("a", s, 0);
    // Two and a half lines high, so a partly fitting third line counts as not fitting. The width
    // of 500 leaves the line breaks to the newlines alone.
    const Rect shortBox(0, 0, 500, line * 2.5f);
    EXPECT_EQ(TextLayout::Layout("a\nb\nc\nd", s, shortBox).lineCount, 2);
    s.truncate = false;
    EXPECT_EQ(TextLayout::Layout("a\nb\nc\nd", s, shortBox).lineCount, 4);
    // Bigger size tags widen the text.
    EXPECT_GT(TextLayout::PreferredWidth("<size=40>aaaa</size>", s), wordWidth * 1.9f);
}

using TextLabelTest = UiWorld;

TEST_F(TextLabelTest, AlignmentColourTagsAndBestFit) {
    RectTransform& rt = Rect("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
    Text& t = rt.gameObject().AddComponent<Text>();
    t.SetColor(Color(1, 1, 1, 0.5f));
    t.SetText("<color=#FF0000>A</color>B");
    t.SetAlignment(TextAnchor::MiddleRight);
    const UIMesh& m = t.mesh();
    // The tags produce no glyphs of their own, leaving only A and B.
    ASSERT_EQ(m.glyphs.size(), 2u);
    EXPECT_EQ(m.glyphs[0].color, Color(1, 0, 0, 0.5f));  // tag colour, label alpha
    EXPECT_EQ(m.glyphs[1].color, Color(1, 1, 1, 0.5f));
    EXPECT_GT(m.glyphs[0].origin.x, 100.0f);  // right-aligned in -150 .. 150
    t.SetResizeTextForBestFit(true);
    // The upper limit of 200 is far too tall for the 60 high box, so the fit has to settle
    // somewhere below it.
    t.SetResizeTextRange(10, 200);
    // The result is dropped; the call brings the layout up to date before the chosen size and
    // height are read.
    t.mesh();
    EXPECT_GT(t.usedFontSize(), 30.0f);
    EXPECT_LE(t.layout().height, 60.0f + 1e-3f);
}

}  // namespace
}  // namespace sky::test
