#pragma once
#include <nlohmann/json.hpp>

namespace openfl {
class Application;
class Preloader;
class Stage;
}  // namespace openfl
namespace lime {
class Preloader;
}

// Describes the application and its window to the platform and starts it.
class ApplicationMain {
 public:
  // Registers create() as the entry point "Talvesh" and calls it with no configuration.
  static void main();

  // Sets the application up (see setUp), runs the platform's main loop and hands its
  // result to System::exit; returns only when an exit listener cancels the exit.
  // `config` may be null; its fields are named like window attributes,
  // rendering-context attributes or "rootPath".
  static void create(const nlohmann::json* config);

  // Everything create() does before the main loop: the application, the asset
  // library, the meta data, the window, the preloader and its display. The
  // application made is Application::current().
  static void setUp(const nlohmann::json* config);

  // Builds the document class on the stage once the preloader display has finished.
  static void start(openfl::Stage* stage);

  // The window attributes of the game (with the context attributes under "context").
  static nlohmann::json windowAttributes();
  static nlohmann::json contextAttributes();

  // The platform preloader that setUp started; null before.
  static lime::Preloader* preloader();

  // Frees what setUp made (tests boot the start-up more than once in a process).
  static void tearDown();

 private:
  static void setMeta();
  static void applyConfig(const nlohmann::json& config, nlohmann::json& window, nlohmann::json& context);
  static void connectPreloader();
};
