// The application going to the background and coming back. The window raises it (focus lost, minimised,
// restored); tests raise it by code.
#pragma once

#include <functional>

#include "platform/sdk/Signal.h"

namespace Platform {

class AppLifecycle {
public:
    /// `listener(true)` when the application is paused, `listener(false)` when it returns to the foreground.
    Connection OnPause(std::function<void(bool paused)> listener) { return mPause.Connect(std::move(listener)); }
    /// Listeners run inside this call, on the caller's (main) thread.
    void RaisePause(bool paused) {
        mPaused = paused;
        mPause.Emit(paused);
    }
    bool Paused() const { return mPaused; }

private:
    Signal<bool> mPause;
    bool mPaused = false;
};

} // namespace Platform
