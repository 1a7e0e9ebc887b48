/*
 * Connects a stage to the main loop through callbacks that the first createWindow registers. They
 * capture this and use the stage, so both must outlive the last update, render or event call.
 */
#include "openfl/Application.h"

#include "lime/Renderer.h"

namespace openfl {

Application::~Application() { stage_.reset(); }

lime::Window* Application::createWindow(const nlohmann::json& attributes) {
  // With a window already there the base class decides alone; no second stage or set of callbacks
  // is made.
  if (window()) return lime::Application::createWindow(attributes);
  lime::Window* made = lime::Application::createWindow(attributes);
  stage_ = std::make_unique<Stage>(made);
  onUpdate.push_back([this](double deltaMs) { stage_->enterFrame(deltaMs); });
  onRender.push_back([this](lime::Renderer& renderer) {
    renderer.clear(stage_->color);
    stage_->render(renderer);
  });
  onEvent.push_back([this](const lime::Event& event) { onWindowEvent(event); });
  return made;
}

void Application::onWindowEvent(const lime::Event& event) {
  const char* type = nullptr;
  if (event.type == lime::Event::Type::WindowResized) type = Event::RESIZE;
  else if (event.type == lime::Event::Type::FocusGained) type = Event::ACTIVATE;
  else if (event.type == lime::Event::Type::FocusLost) type = Event::DEACTIVATE;
  // Other event types leave the name null and don't reach the stage.
  if (!type) return;
  Event dispatched(type);
  stage_->dispatchEvent(dispatched);
}

}  // namespace openfl
