#pragma once

namespace engine {

// Base of every optional platform plugin (advertising, sign-in, share sheet). A plugin that is
// not registered is the normal "feature off" state of a build.
class Plugin {
  public:
    virtual ~Plugin() = default;
};

}  // namespace engine
