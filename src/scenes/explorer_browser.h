#pragma once

namespace solar {

class ExplorerLayout;
class ExplorerToolbar;
class Scene;
class SceneObject;
class ShipInterface;

// The explorer's object browser and options: three panels, each a title over a scroll view
// (the bodies and the moons as grids of live tiles, the options as a column of buttons), and
// the toolbar's "Bodies", "Moons" and "Options" that open them. One panel is open at a time,
// and every panel is closed only through its own button's operation, so a list never holds
// its tiles twice.
class ExplorerBrowser {
 public:
  static void Build(Scene& scene, SceneObject& canvas, ShipInterface& ship,
                    ExplorerToolbar& toolbar, ExplorerLayout& layout);
  // Closes whichever panel is open, through its own operation.
  static void CloseAll(ShipInterface& ship);
};

}  // namespace solar
