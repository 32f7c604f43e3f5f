/*
 * Collects browser touches and feeds them to the input state in batches. In an Emscripten build, a
 * JavaScript listener on the window calls an exported function, which passes the touch to the
 * source that is listening; there it is converted to canvas pixels and queued. ApplyTo later
 * replays the queue in order of arrival and empties it.
 */
#include "platform/input/web_touch_source.h"

#include "platform/input/input_state.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace solar {
namespace {

// The source constructed last, or null; the page's touches go to this one only.
WebTouchSource* listening = nullptr;

}  // namespace

#ifdef __EMSCRIPTEN__
// JavaScript, which clang-format would take for C++.
// clang-format off
// Capture listeners on the window run before those Emscripten's GLFW put on the canvas;
// stopping the event there keeps a finger from also being the mouse. Touches that began
// elsewhere (the page's messages) are left to the page.
EM_JS(void, SolarListenToTouches, (), {
  var canvas = Module['canvas'];
  var ours = {};
  var phases = {'touchstart' : 0, 'touchmove' : 1, 'touchend' : 2, 'touchcancel' : 3};
  function onTouch(event) {
    var phase = phases[event.type];
    var rect = canvas.getBoundingClientRect();
    var handled = false;
    for (var i = 0; i < event.changedTouches.length; ++i) {
      var touch = event.changedTouches[i];
      if (phase === 0 && event.target === canvas) ours[touch.identifier] = true;
      if (!ours[touch.identifier]) continue;
      // Forgotten at the end of the contact, because a browser may give the same identifier to a
      // later touch that starts elsewhere.
      if (phase >= 2) delete ours[touch.identifier];
      handled = true;
      Module['_solar_web_touch'](phase, touch.identifier, touch.clientX - rect.left,
                                 touch.clientY - rect.top, rect.width, rect.height, canvas.width,
                                 canvas.height);
    }
    if (!handled) return;
    event.stopPropagation();
    // Some touch events cannot be cancelled, such as moves while the page is already scrolling.
    if (event.cancelable) event.preventDefault();
  }
  Module['solarTouchListener'] = onTouch;
  for (var type in phases)
    window.addEventListener(type, onTouch, {capture : true, passive : false});
});

EM_JS(void, SolarStopListeningToTouches, (), {
  var onTouch = Module['solarTouchListener'];
  if (!onTouch) return;
  [ 'touchstart', 'touchmove', 'touchend', 'touchcancel' ].forEach(
      function(type) { window.removeEventListener(type, onTouch, {capture : true}); });
  delete Module['solarTouchListener'];
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void solar_web_touch(int phase, int fingerId, double x, double y,
                                                     double cssWidth, double cssHeight,
                                                     int canvasWidth, int canvasHeight) {
  // The number is cast straight to a Phase, so the numbers in the listener's table have to match
  // the values of that enum.
  if (listening == nullptr || phase < 0 || phase > 3) return;
  listening->Report(static_cast<WebTouchSource::Phase>(phase), fingerId,
                    {x, y, cssWidth, cssHeight, canvasWidth, canvasHeight});
}
#endif

WebTouchSource::WebTouchSource() {
#ifdef __EMSCRIPTEN__
  // The listener finds its source through the pointer, so a second source takes over without a
  // second set of listeners, which would report touches twice.
  if (listening == nullptr) SolarListenToTouches();
#endif
  listening = this;
}

WebTouchSource::~WebTouchSource() {
  // A source that has been replaced must not cut off the one that took its place.
  if (listening != this) return;
  listening = nullptr;
#ifdef __EMSCRIPTEN__
  SolarStopListeningToTouches();
#endif
}

void WebTouchSource::Report(Phase phase, int fingerId, const PagePoint& point) {
  // Converted on arrival, with the canvas size that the event was measured against.
  pending_.push_back({phase, fingerId, ToPixels(point)});
}

// Belongs after the state's BeginFrame, like the events of other sources.
void WebTouchSource::ApplyTo(InputState& state) {
  for (const Pending& event : pending_) {
    switch (event.phase) {
      case Phase::Began:
        state.BeginTouch(event.fingerId, event.position);
        break;
      case Phase::Moved:
        state.MoveTouch(event.fingerId, event.position);
        break;
      case Phase::Ended:
        state.EndTouch(event.fingerId, event.position);
        break;
      case Phase::Canceled:
        state.CancelTouch(event.fingerId);
        break;
    }
  }
  pending_.clear();
}

// Scales from page units to canvas pixels and turns y upwards. With a canvas of 800 by 600 shown
// at 400 by 300, the point (100, 50) becomes x = 100 * 2 = 200 and y = 600 - 50 * 2 = 500.
Vec2 WebTouchSource::ToPixels(const PagePoint& point) {
  // A canvas shown with no width or height would divide by zero, so the scale falls back to 1.
  const double scaleX = point.cssWidth > 0.0 ? point.canvasWidth / point.cssWidth : 1.0;
  const double scaleY = point.cssHeight > 0.0 ? point.canvasHeight / point.cssHeight : 1.0;
  return {static_cast<float>(point.x * scaleX),
          static_cast<float>(point.canvasHeight - point.y * scaleY)};
}

}  // namespace solar
