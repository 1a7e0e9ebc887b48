/*
 * Boots the game: setUp builds the application, window and preloader, then create enters the main
 * loop. When the preloader display finishes, its onComplete callback calls start, which builds the
 * document class and sends the first stage events. The three objects below live for the whole run
 * and are shared by these static methods, so setUp has to come before anything that uses them.
 */
#include "ApplicationMain.h"

#include "DocumentClass.h"
#include "ManifestResources.h"
#include "flixel/system/FlxPreloader.h"
#include "lime/AssetLibrary.h"
#include "lime/Preloader.h"
#include "lime/System.h"
#include "openfl/Application.h"
#include "openfl/FullScreenEvent.h"
#include "openfl/MovieClip.h"
#include "openfl/Preloader.h"
#include "openfl/Stage.h"

using nlohmann::json;

namespace {

std::unique_ptr<openfl::Application> app_;
std::unique_ptr<lime::Preloader> preloader_;
std::unique_ptr<openfl::Preloader> display_;

}  // namespace

lime::Preloader* ApplicationMain::preloader() { return preloader_.get(); }

void ApplicationMain::main() {
  lime::System::__registerEntryPoint("Talvesh", [] { create(nullptr); });
  create(nullptr);
}

void ApplicationMain::create(const json* config) {
  setUp(config);
  const int result = app_->exec();
  lime::System::exit(result);
}

void ApplicationMain::setUp(const json* config) {
  app_ = std::make_unique<openfl::Application>();
  ManifestResources::init(config);
  setMeta();

  json window = windowAttributes();
  json context = contextAttributes();
  if (app_->window() == nullptr) {
    // Configuration is merged before the arguments are parsed, so the parser works on the
    // configured values and what it writes comes last.
    if (config != nullptr && config->is_object()) applyConfig(*config, window, context);
    lime::System::__parseArguments(window, context);
  }
  // Nested only now, so a configuration field called "context" matches nothing in applyConfig and
  // cannot replace the whole object.
  window["context"] = context;
  app_->createWindow(window);
  connectPreloader();
}

void ApplicationMain::setMeta() {
  app_->meta.set("build", "1");
  app_->meta.set("company", "Drennow");
  app_->meta.set("file", "Talvesh");
  app_->meta.set("name", "Talvesh");
  app_->meta.set("packageName", "net.drennow.talvesh");
  app_->meta.set("version", "0.0.1");
}

json ApplicationMain::windowAttributes() {
  // Attributes without a default are listed as null because applyConfig accepts only names already
  // present.
  return json{{"allowHighDPI", false}, {"alwaysOnTop", false}, {"borderless", false},
              {"element", nullptr},    {"frameRate", 60},      {"fullscreen", false},
              {"height", 600},         {"hidden", false},      {"maximized", false},
              {"minimized", false},    {"parameters", json::object()},
              {"resizable", true},     {"title", "Talvesh"},   {"width", 800},
              {"x", nullptr},          {"y", nullptr}};
}

json ApplicationMain::contextAttributes() {
  return json{{"antialiasing", 0}, {"background", 0}, {"colorDepth", 32}, {"depth", true},
              {"hardware", true},  {"stencil", true}, {"type", nullptr},  {"vsync", false}};
}

void ApplicationMain::applyConfig(const json& config, json& window, json& context) {
  // For {"width": 1024, "vsync": true, "rootPath": "x"}, width replaces 800 in `window`, vsync
  // goes to `context`, and rootPath is in neither and is skipped.
  for (const auto& [name, value] : config.items()) {
    if (window.contains(name)) {
      window[name] = value;
    } else if (context.contains(name)) {
      context[name] = value;
    }
  }
}

void ApplicationMain::connectPreloader() {
  preloader_ = std::make_unique<lime::Preloader>();
  display_ = std::make_unique<openfl::Preloader>(std::make_unique<flixel::FlxPreloader>());
  display_->setPreloader(*preloader_);
  // Hooked up before load(), so that loading which finishes at once still reaches start. The stage
  // is looked up when the callback runs.
  display_->onComplete.push_back([] { start(app_->stage()); });

  for (lime::AssetLibrary* library : ManifestResources::preloadLibraries) preloader_->addLibrary(library);
  for (const std::string& name : ManifestResources::preloadLibraryNames) preloader_->addLibraryName(name);
  preloader_->load();
}

namespace {

openfl::DisplayObjectContainer* rootOf(openfl::Stage* stage) {
  // The Stage constructor already adds a root clip, so a new one is made only if that first child
  // is gone or is no container.
  if (stage->numChildren() > 0 && stage->getChildAt(0)->isContainer()) {
    return static_cast<openfl::DisplayObjectContainer*>(stage->getChildAt(0));
  }
  auto* clip = new openfl::MovieClip();
  stage->addChild(clip);
  return clip;
}

void buildDocument(openfl::Stage* stage) {
  new DocumentClass(rootOf(stage));  // the root container owns it
  // Sent after the document is built, so listeners added to the stage during its construction hear
  // it.
  openfl::Event resize(openfl::Event::RESIZE, false, false);
  stage->dispatchEvent(resize);
  if (stage->window() != nullptr && stage->window()->fullscreen()) {
    openfl::FullScreenEvent fullScreen(openfl::FullScreenEvent::FULL_SCREEN, false, false, true, true);
    stage->dispatchEvent(fullScreen);
  }
}

}  // namespace

void ApplicationMain::start(openfl::Stage* stage) {
  // With the flag off, exceptions pass through to the caller; with it on, those derived from
  // std::exception become an "uncaughtError" event on the stage.
  if (!stage->uncaughtErrorEvents) {
    buildDocument(stage);
    return;
  }
  try {
    buildDocument(stage);
  } catch (const std::exception&) {
    openfl::Event error("uncaughtError", false, true);
    stage->dispatchEvent(error);
  }
}

void ApplicationMain::tearDown() {
  // Goes first: its destructor clears the alive flag, which silences the callbacks it left in
  // preloader_.
  display_.reset();
  preloader_.reset();
  app_.reset();
}
