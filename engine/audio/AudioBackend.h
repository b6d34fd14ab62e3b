#pragma once
// Where the sources' sound goes. The engine keeps every source's play position itself (AudioSource), so
// the default backend plays nothing and the headless game cannot tell it has no speakers. A real output
// (the window's mixer) installs itself and follows the sources: it hears of the calls it cannot see from
// their state (a restart, a one-shot, a stop, a source going away) and reads the rest once a frame in Update.
#include <memory>

namespace engine {

class AudioClip;
class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The source was (re)started from the beginning; it may still be waiting out a delay.
    virtual void OnPlay(AudioSource& source) {}
    virtual void OnPlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                               float volumeScale) {}
    // Stopped or disabled: the clip and every one-shot fall silent.
    virtual void OnStop(AudioSource& source) {}
    // The source is being destroyed: forget it and silence what it plays.
    virtual void OnSourceDestroyed(AudioSource& source) {}
    // Once a frame, after the engine's step: volumes, pauses, ends, filters.
    virtual void Update() {}

    // The backend in use; the null one unless an output installed itself.
    static AudioBackend& Current();
    // Not owned; null puts the null backend back. The installer removes itself before it dies.
    static void Install(AudioBackend* backend);
};

}  // namespace engine
