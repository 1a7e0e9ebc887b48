#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "lime/Application.h"
#include "openfl/Stage.h"

namespace openfl {

// The application with a display list: its window gets a Stage that is updated,
// drawn and told about resizes and focus by the main loop.
class Application : public lime::Application {
 public:
  Application() = default;
  ~Application() override;

  // Makes the lime window and its Stage; each frame runs stage->enterFrame(ms), then
  // clears to the stage colour and renders the stage. A resized window dispatches
  // "resize" on the stage; focus changes dispatch "activate" / "deactivate".
  lime::Window* createWindow(const nlohmann::json& attributes) override;
  // The stage of the window; null before createWindow.
  Stage* stage() const { return stage_.get(); }

 private:
  void onWindowEvent(const lime::Event& event);

  std::unique_ptr<Stage> stage_;
};

}  // namespace openfl
