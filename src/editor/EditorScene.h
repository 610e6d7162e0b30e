#pragma once
#include "platform/scene/Node.h"

// The scene "Editor": the level editor's world camera over the grid and the cards of CreateMapManager, and
// its canvas: a bar of controls along the top (the map number, load, previous and next map, new map, save;
// the layer with its two buttons, the add, remove and grid toggles, the way home), the measurement panel's
// place along the bottom ("MeasurePanel"), and the popup of a save that is refused (objPopup). A click in the
// view goes to the manager by its mode; the wheel zooms about the pointer and a drag with the right mouse
// button pans. When it starts it walks through the next ten maps, one each second, with a screenshot of each
// in the data folder's "mapsImage".
namespace EditorScene {

inline constexpr const char* kName = "Editor";
// The screenshots of the start, "<k>.png" in this folder of the data folder.
inline constexpr const char* kImageFolder = "mapsImage";
inline constexpr int kStartScreenshots = 10;

void build(eng::Node& scene);

// Shows the editor in place of the home scene, which is hidden and kept as it is.
void Open();
// Back to the home page: the editor goes and the home scene shows again (loaded when it never was).
void Close();
// Opens the editor as soon as the home scene is loaded, before any of it starts: a run that starts in the
// editor (--editor) passes the home page.
void OpenWhenHomeLoads();

}  // namespace EditorScene
