#include "editor/EditorScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "editor/CreateMapManager.h"
#include "editor/MeasurePanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Build.h"
#include "platform/ui/SafeArea.h"
#include "services/LocalServices.h"
#include "shell/HomeScene.h"
#include "shell/UICanvas.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"
#include "shell/kit/PicnhToZoom.h"

namespace EditorScene {

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::Layout;
using eng::Vec2;
using namespace Look;
using namespace PanelKit;

// The bar of controls along the top and the measurement panel's band along the bottom, in canvas units; the
// view of the grid is the rest.
constexpr float kBarHeight = 300;
constexpr float kRowHeight = 112;
constexpr float kPanelHeight = 300;
constexpr float kGap = 12;
// The bar and the panel run past the screen's edge, so that only their inner corners are round.
constexpr float kBarOverhang = 60;
// The camera's size stays within these bounds (half the visible height, world units).
constexpr float kMinSize = 0.5f;
constexpr float kMaxSize = 40;
// A notch of the wheel shrinks or grows the view by this factor; a pixel of pinch by the exponent's.
constexpr float kWheelStep = 0.85f;
constexpr float kPinchRate = 0.004f;
// Room around a fitted map, as a share of its size.
constexpr float kFitRoom = 0.15f;
// The cells an empty map's view shows, from cell (0, 0).
constexpr int kEmptyCells = 14;

const Color kBarTop = Color::rgba255(104, 76, 196);
const Color kBarBottom = Color::rgba255(70, 46, 150);
const Color kChipTop = Color::rgba255(255, 255, 255, 240);
const Color kChipBottom = Color::rgba255(240, 232, 255, 240);
const Color kChipRim = Color::rgba255(150, 120, 210, 210);
const Color kBox = Color::rgba255(58, 40, 100);

// The view of the grid: a canvas element over the part of the screen that shows the world, which hands a tap
// at a canvas point to the manager as a tap at the world point beneath it. A press without a place (a
// script's click) names no cell and does nothing.
class EditorView : public eng::Control {
public:
    eng::Camera* camera = nullptr;
    CreateMapManager* manager = nullptr;

    void onPress() override {}
    void onTapAt(Vec2 canvasPoint) override {
        if (!camera || !manager) return;
        const eng::Vec3 world = camera->canvasToWorld(canvasPoint);
        manager->OnClickWorld({world.x, world.y});
    }
};

// The editor's camera: the wheel and a pinch zoom it about the pointer, a drag with the right mouse button
// pans it, and each map loaded is fitted into the view. The developer's zoom of every screen leaves it alone.
class EditorCamera : public CameraZoom {
public:
    eng::NodeRef view;  // the EditorView, whose rectangle the world shows through
    CreateMapManager* manager = nullptr;

    // Fits the cards of the manager's map (or the first cells of the grid, for an empty map) into the view.
    void Fit() {
        auto* camera = node()->get<eng::Camera>();
        eng::Node* v = view.get();
        if (!camera || !manager || !v) return;
        const eng::Rect box = Bounds();
        const auto* rect = v->get<eng::RectTransform>();
        if (!rect) return;
        const eng::Rect area = rect->canvasRect();
        const Vec2 canvas = eng::canvasSize();
        if (area.w <= 0 || area.h <= 0 || canvas.y <= 0) return;
        const float heightShare = area.h / canvas.y, widthShare = area.w / canvas.x;
        const float size = std::max(box.h / (2 * heightShare), box.w / (2 * camera->aspect() * widthShare));
        camera->orthographicSize = std::clamp(size * (1 + kFitRoom), kMinSize, kMaxSize);
        // The middle of the map lands on the middle of the view, which is not the middle of the screen.
        const float perUnit = 2 * camera->orthographicSize / canvas.y;
        const Vec2 viewMiddle{area.x + area.w / 2, area.y + area.h / 2};
        const eng::Vec3 at = node()->localPosition();
        node()->setLocalPosition({box.x + box.w / 2 - (viewMiddle.x - canvas.x / 2) * perUnit,
                                  box.y + box.h / 2 + (viewMiddle.y - canvas.y / 2) * perUnit, at.z});
    }

protected:
    void update(float) override {
        const eng::Input* input = eng::Engine::current().input.get();
        auto* camera = node()->get<eng::Camera>();
        if (!input || !camera) return;
        if (input->wheel() != 0) ZoomAbout(*camera, input->pointer(), std::pow(kWheelStep, input->wheel()));
        if (input->pinch() != 0) ZoomAbout(*camera, input->pointer(), std::exp(-input->pinch() * kPinchRate));
        const Vec2 drag = input->rightDrag();
        if (drag.x != 0 || drag.y != 0) {
            const float perUnit = 2 * camera->orthographicSize / eng::canvasSize().y;
            const eng::Vec3 at = node()->localPosition();
            node()->setLocalPosition({at.x - drag.x * perUnit, at.y + drag.y * perUnit, at.z});
        }
    }

private:
    // The world point under the pointer stays where it is while the size changes by `factor`.
    void ZoomAbout(eng::Camera& camera, Vec2 pointer, float factor) {
        const eng::Vec3 before = camera.canvasToWorld(pointer);
        const float size = std::clamp(camera.orthographicSize * factor, kMinSize, kMaxSize);
        if (size == camera.orthographicSize) return;
        camera.orthographicSize = size;
        const eng::Vec3 after = camera.canvasToWorld(pointer);
        const eng::Vec3 at = node()->localPosition();
        node()->setLocalPosition({at.x + before.x - after.x, at.y + before.y - after.y, at.z});
    }

    // The world box of the map's card bodies, or of the first cells of the grid when it has none.
    eng::Rect Bounds() const {
        const GameViewAsset& asset = manager->gameviewAssest;
        const Vec2 half = asset.cardView.size.vec() * 0.5f;
        const auto place = [&](int x, int y, int z) {
            return manager->GetCardPos(x, y, z, asset.offset.vec(), asset.layerOffset);
        };
        float left = std::numeric_limits<float>::max(), bottom = left;
        float right = std::numeric_limits<float>::lowest(), top = right;
        const auto take = [&](eng::Vec3 p) {
            left = std::min(left, p.x - half.x);
            right = std::max(right, p.x + half.x);
            bottom = std::min(bottom, p.y - half.y);
            top = std::max(top, p.y + half.y);
        };
        for (const MapPosition& p : manager->positions)
            if (p.z >= 0 && static_cast<std::size_t>(p.z) < asset.layerOffset.size())
                take(place(p.x, p.y, p.z));
        if (left > right) {
            take(place(0, 0, 0));
            take(place(kEmptyCells, kEmptyCells, 0));
        }
        return {left, bottom, right - left, top - bottom};
    }
};

// The screen's own work: the back key (the popup first, then home) and the screenshots of the start.
class EditorScreen : public eng::Behaviour {
public:
    CreateMapManager* manager = nullptr;
    eng::NodeRef popup;

protected:
    void start() override { startRoutine(StartScreenshots()); }
    void update(float) override {
        const eng::Input* input = eng::Engine::current().input.get();
        if (!input || !input->keyPressed("escape")) return;
        if (popup && popup->activeSelf())
            popup.setActive(false);
        else
            Close();
    }

private:
    // Ten times: the next map, a screenshot of it, a second's wait. The folder is made first; a screenshot
    // that cannot be written is a log line and the walk goes on.
    eng::Routine StartScreenshots() {
        if (LocalServices::folder.empty()) {
            eng::log().error("Editor: no data folder, the start-up screenshots are not taken");
            co_return;
        }
        const fs::path folder = LocalServices::folder / kImageFolder;
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) eng::log().error("Editor: cannot make " + folder.string() + ": " + ec.message());
        for (int k = 0; k < kStartScreenshots; ++k) {
            if (manager) manager->OnNextMap();
            std::string name = std::to_string(k);
            name += ".png";
            if (eng::Renderer* renderer = eng::Engine::current().renderer.get())
                renderer->screenshot((folder / name).string());
            co_await eng::seconds(1);
        }
    }
};

// Opens the editor once the home scene is there, then goes.
class OpenOnHome : public eng::Behaviour {
protected:
    void update(float) override {
        if (!eng::Engine::current().scenes.scene(HomeScene::kName)) return;
        node()->destroy();
        Open();
    }
};

// A plate of the bar with a fixed caption; the editor is a designer's tool and speaks English only.
eng::Button* BarButton(eng::Node& row, std::string name, const Layout& layout, std::string caption,
                       std::function<void()> onClick, bool primary = false) {
    const Color top = primary ? Color::rgba255(255, 216, 110) : kChipTop;
    const Color bottom = primary ? Color::rgba255(243, 166, 38) : kChipBottom;
    const Color rim = primary ? Color::rgba255(176, 104, 18) : kChipRim;
    eng::Node& n = *Plate(row, std::move(name), layout, top, bottom, rim, 30)->node();
    auto* button = n.add<eng::Button>();
    button->onClick.add([fn = std::move(onClick)] {
        PanelPress::Click();
        fn();
    });
    Text(n, "Text", Layout::stretch(6, 0, 6, 4), std::move(caption), 40,
         primary ? Color::rgba255(92, 48, 6) : kDeep, true)
        ->wordWrap = false;
    return button;
}

// A chip of the bar with a check box and its caption, as a toggle.
eng::Toggle* BarToggle(eng::Node& row, std::string name, const Layout& layout, std::string caption) {
    eng::Node& n = *Plate(row, std::move(name), layout, kChipTop, kChipBottom, kChipRim, 30)->node();
    auto* toggle = n.add<eng::Toggle>();
    eng::Image* box = eng::ui::image(n, "Box", Layout::at({0, 0.5f}, {56, 56}, {16, 0}), kBox);
    box->cornerRadius = 12;
    eng::Image* mark = eng::ui::image(*box->node(), "Checkmark", Layout::stretch(10), kGold);
    mark->cornerRadius = 6;
    toggle->graphic = mark->node();
    eng::Label* text = Text(n, "Text", Layout::stretch(80, 0, 10, 4), std::move(caption), 38, kDeep, true);
    text->hAlign = eng::HAlign::Left;
    text->wordWrap = false;
    return toggle;
}

// The share of a row from `from` to `to` (fractions of its width), with a gap on each side.
Layout Cell(float from, float to) {
    return {{from, 0}, {to, 1}, {0.5f, 0.5f}, {-kGap, 0}, {}};
}

// Lays a row out by weights: answers the cell of each item in turn.
class RowCells {
public:
    explicit RowCells(std::vector<float> weights) : weights_(std::move(weights)) {
        for (float w : weights_) total_ += w;
    }
    Layout next() {
        const float from = at_ / total_;
        at_ += weights_.at(index_++);
        return Cell(from, at_ / total_);
    }

private:
    std::vector<float> weights_;
    float total_ = 0, at_ = 0;
    std::size_t index_ = 0;
};

eng::Node* Row(eng::Node& bar, const char* name, float top) {
    return eng::ui::element(bar, name, {{0, 0}, {1, 0}, {0.5f, 0}, {-2 * kGap, kRowHeight}, {0, top}});
}

// The map row: its number, load, previous and next map, new map, save.
void MapRow(eng::Node& bar, CreateMapManager& m) {
    eng::Node& row = *Row(bar, "MapRow", kBarOverhang + 44);
    RowCells cells({1.5f, 1, 1, 1, 1, 1});
    eng::TextField* field = eng::ui::textField(row, "txtMap", cells.next(), "", "map");
    field->node()->get<eng::Image>()->cornerRadius = 24;
    m.txtMap = field;
    BarButton(row, "btnLoad", cells.next(), "Load", [&m] { m.OnloadMap(); });
    BarButton(row, "btnPreviousMap", cells.next(), "◀ Map", [&m] { m.OnPreviousMap(); });
    BarButton(row, "btnNextMap", cells.next(), "Map ▶", [&m] { m.OnNextMap(); });
    BarButton(row, "btnNewMap", cells.next(), "New", [&m] { m.OnNewMapClick(); });
    BarButton(
        row, "btnSave", cells.next(), "Save", [&m] { m.OnSaveClick(); }, true);
}

// The layer row: the layer with its two buttons, the three modes and the way home.
void LayerRow(eng::Node& bar, CreateMapManager& m) {
    eng::Node& row = *Row(bar, "LayerRow", kBarOverhang + 44 + kRowHeight + kGap);
    RowCells cells({0.7f, 1.2f, 0.7f, 1.1f, 1.4f, 1.1f, 1});
    BarButton(row, "btnPreviousLayer", cells.next(), "◀", [&m] { m.OnPreviousLayer(); });
    eng::Node& layer = *Plate(row, "Layer", cells.next(), kBox, kBox, kChipRim, 30)->node();
    Text(layer, "Caption", Layout::stretch(0, 4, 0, 60), "layer", 30, kSoft);
    m.txtLayer = Text(layer, "txtLayer", Layout::stretch(0, 40, 0, 2), "", 56, kGold, true);
    BarButton(row, "btnNextLayer", cells.next(), "▶", [&m] { m.OnNextLayer(); });
    m.tgAdd = BarToggle(row, "tgAdd", cells.next(), "Add");
    m.tgAdd->onValueChanged.add([&m](bool on) { m.OnToggleAddClick(on); });
    m.tgRemove = BarToggle(row, "tgRemove", cells.next(), "Remove");
    m.tgRemove->onValueChanged.add([&m](bool on) { m.OnToggleRemoveClick(on); });
    m.tgShowGrid = BarToggle(row, "tgShowGrid", cells.next(), "Grid");
    m.tgShowGrid->onValueChanged.add([&m](bool on) { m.OnToggleshowGridClick(on); });
    BarButton(row, "btnHome", cells.next(), "Home", [] { Close(); });
}

// The popup of a save that is refused, with an OK that closes it.
eng::Node* Popup(eng::Node& root) {
    PanelNodes p = Panel(root, "objPopup", {900, 640});
    Text(p.body, "Title", Layout::at({0.5f, 0}, {800, 90}, {0, 50}), "Not saved", 64, kDeep, true);
    Text(p.body, "Message", Layout::stretch(60, 160, 60, 200),
         "A map needs a number of cards that is a multiple of three, and a map that has a file cannot be "
         "saved "
         "empty.",
         44, kDeep);
    eng::Node* panel = p.panel;
    BarButton(
        p.body, "btnOK", Layout::at({0.5f, 1}, {360, 120}, {0, -50}), "OK",
        [ref = eng::NodeRef(panel)] { ref.setActive(false); }, true);
    return panel;
}

// The home scene and its canvas, which is kept across loads and so lives outside it.
void ShowHome(bool shown) {
    if (eng::Node* home = eng::Engine::current().scenes.scene(HomeScene::kName)) home->setActive(shown);
    if (UICanvas::Instance) UICanvas::Instance->node()->setActive(shown);
}

eng::Camera* WorldCamera(eng::Node& scene) {
    eng::Node* n = scene.createChild("Main Camera");
    n->setLocalPosition({0, 0, -10});
    auto* camera = n->add<eng::Camera>();
    camera->background = kSkyTop;
    return camera;
}

}  // namespace

void build(eng::Node& scene) {
    eng::Camera* camera = WorldCamera(scene);
    eng::Node* world = scene.createChild("World");
    eng::Node* grid = world->createChild("GridParent");
    eng::Node* cards = world->createChild("Cards");
    // The manager comes before the canvas, so that it has loaded its map when the screen starts its walk.
    auto* manager = scene.createChild("CreateMapManager")->add<CreateMapManager>();
    manager->gridParent = grid;
    manager->cardParent = cards;

    eng::Canvas* canvas = eng::ui::canvas(scene, "EditorCanvas");
    eng::Node& root = *eng::ui::element(*canvas->node(), "Safe", Layout::stretch());
    root.add<eng::SafeArea>();
    eng::Node* viewNode = eng::ui::element(root, "View", Layout::stretch(0, kBarHeight, 0, kPanelHeight));
    auto* view = viewNode->add<EditorView>();
    view->camera = camera;
    view->manager = manager;

    eng::Node& bar = *Plate(root, "Bar", Layout::top(kBarHeight + kBarOverhang, -kBarOverhang), kBarTop,
                            kBarBottom, kGold, 40)
                          ->node();
    MapRow(bar, *manager);
    LayerRow(bar, *manager);
    eng::Node& measure =
        *Plate(root, "MeasurePanel", Layout::bottom(kPanelHeight + kBarOverhang, -kBarOverhang), kBarTop,
               kBarBottom, kGold, 40)
             ->node();
    MeasurePanel::build(measure);

    eng::Node* popup = Popup(root);
    manager->objPopup = popup;

    auto* screen = canvas->node()->add<EditorScreen>();
    screen->manager = manager;
    screen->popup = popup;

    auto* eye = camera->node()->add<EditorCamera>();
    eye->view = viewNode;
    eye->manager = manager;
    // Each map loaded is fitted into the view; edits of the same map leave the view where the designer put
    // it.
    manager->onChanged.add([eye, manager, fitted = std::make_shared<int>(-1)] {
        if (*fitted == manager->currentLoadmap) return;
        *fitted = manager->currentLoadmap;
        eye->Fit();
    });
}

void Open() {
    eng::Engine& engine = eng::Engine::current();
    ShowHome(false);
    if (!engine.scenes.load(kName)) engine.log.error(std::string("no scene named ") + kName);
}

void Close() {
    eng::SceneManager& scenes = eng::Engine::current().scenes;
    scenes.unload(kName);
    if (scenes.scene(HomeScene::kName))
        ShowHome(true);
    else
        scenes.load(HomeScene::kName);
}

void OpenWhenHomeLoads() {
    eng::Engine::current().scenes.keptScene()->createChild("OpenEditorOnHome")->add<OpenOnHome>();
}

}  // namespace EditorScene
