// Authored times of the HUD that must be above 0 fail the load at their field.
#include <gtest/gtest.h>

#include "tests/ui/HubTestSupport.h"

namespace sky::test {
namespace {

// Builds a one-object scene document for each case with a single field set to a refused value, and
// expects SceneLoader to return null and name that field's path in the error. The same body then
// builds the document again with 0.25 in the field, which ties the refusal to the value and not to
// the rest of the JSON. The cases at the end feed the fixture one at a time.
struct CheckCase {
    const char* component;
    const char* field;
    // Pasted into the JSON without quotes, so it has to be written as a JSON number, such as -0.5.
    const char* value;
};

class HudFieldChecks : public HubTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(HudFieldChecks, ATimeOfZeroOrLessIsRefusedWithFileAndPath) {
    const CheckCase c = GetParam();
    const std::string doc = std::string(R"({"objects": [{"id": 1, "name": "Label", "components": [)") +
                            R"({"type": "RectTransform"}, {"type": "Text"}, {"type": ")" + c.component +
                            R"(", "fields": {")" + c.field + R"(": )" + c.value + "}}]}]}";
    StagedObjects staged;
    std::string error;
    Scene* scene = SceneLoader::BuildSceneDocument(*world, Json::parse(doc), "scenes/Hud.json", "Hud", staged, error);
    EXPECT_EQ(scene, nullptr);
    // The index is 2 because RectTransform and Text take 0 and 1 in the document's list.
    EXPECT_NE(error.find(std::string("scenes/Hud.json: $.objects[0].components[2].fields.") + c.field +
                         ": must be greater than 0"),
              std::string::npos)
        << error;

    // The same component with a time above 0 loads.
    const std::string good = std::string(R"({"objects": [{"id": 1, "name": "Label", "components": [)") +
                             R"({"type": "RectTransform"}, {"type": "Text"}, {"type": ")" + c.component +
                             R"(", "fields": {")" + c.field + R"(": 0.25}}]}]})";
    StagedObjects stagedGood;
    EXPECT_NE(SceneLoader::BuildSceneDocument(*world, Json::parse(good), "scenes/Hud.json", "Hud2", stagedGood, error),
              nullptr)
        << error;
    SceneLoader::Discard(stagedGood);
}

// Zero and negative values both appear, so a check that refused only values below 0 would fail on
// the "0" cases.
INSTANTIATE_TEST_SUITE_P(Hub, HudFieldChecks,
                         ::testing::Values(CheckCase{"LabelScaler", "m_animTime", "0"},
                                           CheckCase{"LabelScaler", "m_maxScaleFactor", "-1"},
                                           CheckCase{"ExperienceBar", "experienceGainAnimTime", "0"},
                                           CheckCase{"FloatingText", "m_lifetime", "-0.5"}));

}  // namespace
}  // namespace sky::test
