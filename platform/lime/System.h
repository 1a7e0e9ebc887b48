#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lime {

// Process-wide services of the platform.
class System {
 public:
  // Keeps the command line for __parseArguments (called by the process entry).
  static void setArguments(int argc, char** argv);
  static const std::vector<std::string>& arguments();

  // Records `entry` as the program's entry point named `name`.
  static void __registerEntryPoint(const std::string& name, std::function<void()> entry);
  static const std::string& entryPointName();
  // The registered entry point; empty when none was registered.
  static const std::function<void()>& entryPoint();

  // Applies every "--window-NAME=VALUE" argument: NAME is a window attribute of
  // `windowAttributes` or a rendering-context attribute of `contextAttributes`.
  // An unknown NAME, a missing "=" or a VALUE of the wrong kind writes one line to
  // standard error and is ignored. Booleans are true/false/1/0; "background" is an RGB
  // colour in decimal, "0xRRGGBB" or "#RRGGBB".
  static void __parseArguments(nlohmann::json& windowAttributes, nlohmann::json& contextAttributes);

  // The folder that holds the program, ending in "/".
  static std::string applicationDirectory();

  // The folder for saved settings of (company, file), ending in "/", made if missing:
  // DATA/company/file/, where DATA is $XDG_DATA_HOME when that is an absolute path (an
  // empty or relative value counts as unset), else $HOME/.local/share. Empty when it
  // cannot be made, when `file` is empty or when there is no usable DATA.
  static std::string userDirectory(const std::string& company, const std::string& file);

  // Announces the exit to the current application's exit listeners and ends the
  // process with `code`; returns only when a listener cancels the exit (or when
  // processExit returns).
  static void exit(int code);

  // Ends the process; std::exit unless replaced (tests observe exits through it).
  static std::function<void(int)> processExit;
};

}  // namespace lime
