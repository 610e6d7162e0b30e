#pragma once
// A play screen that writes down what the board asks of it, put in the canvas's place for as long as it
// lives, so a test sees the calls themselves: which offer, with how many advertisements seen, where the
// arrow goes.
#include <functional>
#include <string>
#include <vector>

#include "board/PlayScreen.h"

namespace boardtest {

class FakePlayScreen final : public PlayScreen {
public:
    struct Offer {
        int BuyID = 0;
        std::function<void(int)> OnBuyPack;
        int numberWatchAds = 0;
    };
    struct Loose {
        std::function<void()> onReviveAds, onReviveMoney, onReplay;
        int numberWatchAds = 0;
    };

    FakePlayScreen() : before_(PlayScreen::current) { PlayScreen::current = this; }
    ~FakePlayScreen() { PlayScreen::current = before_; }
    FakePlayScreen(const FakePlayScreen&) = delete;
    FakePlayScreen& operator=(const FakePlayScreen&) = delete;

    void ShowTutorial() override {}
    void FinishTutoNoaction() override {}
    void TutorialNextStep(int step) override { nextSteps.push_back(step); }
    void MoveToHomeNoSound() override {}
    void ShowMessage(const std::string& mess, std::function<void()>) override { messages.push_back(mess); }
    void ShowGameWin(const ResultPlaying&) override { ++wins; }
    void ShowGameLoose(std::function<void()> onReviveAds, std::function<void()> onReviveMoney,
                       std::function<void()> onReplay, int numberWatchAds) override {
        looses.push_back(
            {std::move(onReviveAds), std::move(onReviveMoney), std::move(onReplay), numberWatchAds});
    }
    void ShowLoading(bool) override {}
    void ShowUIBuyItem(int BuyID, std::function<void(int)> OnBuyPack, std::function<void()>,
                       int numberWatchAds) override {
        offers.push_back({BuyID, std::move(OnBuyPack), numberWatchAds});
    }
    void ShowPosArrow(eng::Vec3 pos) override { arrows.push_back(pos); }

    std::vector<int> nextSteps;
    std::vector<std::string> messages;
    int wins = 0;
    std::vector<Loose> looses;
    std::vector<Offer> offers;
    std::vector<eng::Vec3> arrows;

private:
    PlayScreen* before_;
};

}  // namespace boardtest
