// What the UI shows, as data: every active element of every enabled canvas with the rectangle it
// is drawn in, for tests and tools that check a layout on a real screen (the window writes it
// beside each screenshot with `rootward play --ui-tree`; the browser build hands it to the page).
//
//   {"canvases": [{"name", "size": [w, h], "scale": pixels per unit, "safe": [x0, y0, x1, y1],
//                  "elements": [{"path", "rect": [x0, y0, x1, y1], "drawn", "button"?,
//                                "text"?, "ink"?: [x0, y0, x1, y1], "fits"?, "color"?: [r, g, b, a]}]}]}
//
// Canvas units, origin bottom-left, y up; rectangles are the bounds as drawn (scales and
// rotations of the element and its parents applied). "drawn": a graphic that shows something (an
// image, or a label with text, not fully transparent, not scaled to nothing). "ink": the block a
// label's text takes, aligned in its rectangle; "fits": the text needs no more room than the label
// has (a wrapping label only in height); "color": the label's colour as drawn, 0..1 (colour tags in
// the text aside).
#pragma once

#include "engine/core/Settings.hpp"

namespace engine {
class Scene;
}

namespace engine::ui {

Json DescribeUiTree(Scene& scene);

}  // namespace engine::ui
