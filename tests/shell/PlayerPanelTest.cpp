// The player panel: the name field's rule, the totals and how the panel closes.
#include <gtest/gtest.h>

#include <fstream>

#include "hub/GameEvent.h"
#include "platform/scene/Node.h"
#include "platform/ui/Controls.h"
#include "profile/ControlPlayerUser.h"
#include "shell/PlayerInformation.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kPanel = "UICanvas/PlayerInformation";
constexpr const char* kName = "UICanvas/PlayerInformation/Body/txtName";

// Each test calls Start first, which builds a new run and opens the panel. State reads what the
// panel reports in the dump, while Field reads the text field itself.
struct Player : testing::Test {
    std::unique_ptr<test::Harness> h;
    void Start(std::vector<std::string> args = {}) {
        h.reset();  // one engine at a time
        h = std::make_unique<test::Harness>(std::move(args));
        h->wait(5.1);
        UICanvas::Instance->ShowInforPlayer();
        // Lets the panel finish opening before a test touches it.
        h->wait(0.6);
    }
    Json State() { return h->dump()["panelStates"]["PlayerInformation"]; }
    std::string Field() { return h->node(kName).get<eng::TextField>()->text(); }
};

// Lengths count characters (code points), not bytes: "Nguyễn Văn" is 10 characters in 14 bytes.
TEST_F(Player, ANameOfOneToTenCharactersIsStoredAndAnyOtherShowsTheStoredNameAgain) {
    // The pairs sit on both sides of the limit: ten characters are stored, and the same text with
    // one more is refused. The accented pair would fail a byte count, since its ten characters
    // already take 14 bytes.
    const struct {
        const char* typed;
        bool stored;
    } kCases[] = {
        {"Nguyễn Văn", true}, {"Nguyễn Văn!", false},
        {"abcdefghij", true}, {"abcdefghijk", false},
        {"A", true},          {"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        Start({"--set-pref", R"(DataPlayer="{\"PlayerName\":\"Lan\"}")"});
        int changes = 0;
        // Added after Start, so events raised while the game loads are not counted.
        GameEvent::Instance()->OnPlayerNameChange.add([&] { ++changes; });
        ASSERT_EQ(Field(), "Lan");
        auto& field = *h->node(kName).get<eng::TextField>();
        // Setting the text and then ending the edit stands for typing a name and leaving the
        // field.
        field.setText(c.typed);
        field.endEdit();
        const std::string expected = c.stored ? c.typed : "Lan";
        EXPECT_EQ(ControlPlayerUser::Instance->player.PlayerName, expected);
        EXPECT_EQ(Field(), expected);
        EXPECT_EQ(changes, c.stored ? 1 : 0);
        // The note is expected for refused names as well, with the typed text joined to it without
        // a space.
        EXPECT_TRUE(h->logged(std::string("no co vo dau ma vao") + c.typed));
    }
}

TEST_F(Player, TheNameTypedByAScriptGoesThroughTheSameRule) {
    Start();
    h->run(std::string("text ") + kName + " Mai");
    EXPECT_EQ(h->dump()["profile"]["PlayerName"], "Mai");
    // The quotes keep the spaces in one argument. The name has 14 characters, so it is refused and
    // "Mai" stays.
    h->run(std::string("text ") + kName + " \"Mai Anh Thu Ha\"");
    EXPECT_EQ(h->dump()["profile"]["PlayerName"], "Mai");
    EXPECT_EQ(State()["txtName"], "Mai");
}

// The typed text goes to the log on the line of its note: a line break in it cannot forge a line.
TEST_F(Player, ALineBreakInATypedNameStaysOnTheLogLineOfTheName) {
    Start();
    auto& field = *h->node(kName).get<eng::TextField>();
    field.setText("Mai\n[error] x");
    field.endEdit();
    // The doubled backslash means the log holds a backslash and an n, two characters in place of
    // the line break.
    EXPECT_TRUE(h->logged("no co vo dau ma vaoMai\\n[error] x"));
    std::ifstream log(h->dataDir() / "larkspire.log");
    // rfind from position 0 can match only at the start of a line, so the typed text may appear
    // within a line but not begin one.
    for (std::string line; std::getline(log, line);) EXPECT_NE(line.rfind("[error] x", 0), 0u) << line;
}

TEST_F(Player, TheTotalsShowTheProfileAndFollowAReload) {
    Start({"--set-pref",
           R"(DataPlayer="{\"coint\":1234567,\"hintCount\":4,\"undoCount\":5,\"shufflecount\":6,)"
           R"(\"MaxLevelUnlockted\":4,\"listResult\":[{\"mapID\":1,\"star\":3},{\"mapID\":2,\"star\":2},)"
           R"({\"mapID\":3,\"star\":1}]}")"});
    // The stars add up to 3 + 2 + 1 = 6, and the name is empty because the preference gives none.
    // An ordered_json comparison also looks at key order, so these keys must stand in the order in
    // which the panel writes them.
    EXPECT_EQ(State(),
              Json::parse(R"({"txtName":"","txtCoin":"1234567","txtTotalStart":"6","txtTotalHint":"4",
                                       "txtTotalUndo":"5","txtTotalShuffle":"6"})"));
    // A direct write to the profile raises no event; ReloadAllUI is what tells the panel to read
    // it again.
    ControlPlayerUser::Instance->player.hintCount = 40;
    GameEvent::Instance()->ReloadAllUI.raise();
    EXPECT_EQ(State()["txtTotalHint"], "40");
}

TEST_F(Player, CloseAndTheBackKeySlideThePanelOutUnlessTheAvatarChooserIsShown) {
    Start();
    // The chooser over the panel takes the back key: it closes, the panel stays.
    UICanvas::Instance->ShowChangeAvatar();
    ASSERT_EQ(h->dump()["panels"], Json::array({"PlayerInformation", PlayerInformation::kChooser}));
    h->key("escape");
    h->wait(0.3);
    EXPECT_EQ(h->dump()["panels"], Json::array({"PlayerInformation"}));

    // With the chooser gone, the same key now reaches the panel, which stays active until its
    // slide ends.
    h->key("escape");
    EXPECT_TRUE(h->node(kPanel).activeSelf()) << "sliding out";
    h->wait(0.3);
    EXPECT_FALSE(h->node(kPanel).activeSelf());
    EXPECT_EQ(h->dump()["panels"], Json::array());

    // Opened again so that the close button is tried on its own, apart from the back key.
    UICanvas::Instance->ShowInforPlayer();
    h->wait(0.6);
    h->click(std::string(kPanel) + "/Body/btnClose");
    h->wait(0.3);
    EXPECT_FALSE(h->node(kPanel).activeSelf());
}

}  // namespace
