/*
 * Holds the one current backend behind a pointer that is never null, so callers need no check.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {
AudioBackend g_null;
AudioBackend* g_current = &g_null;
}  // namespace

AudioBackend& AudioBackend::Current() {
    return *g_current;
}

void AudioBackend::Install(AudioBackend* backend) {
    g_current = backend ? backend : &g_null;
}

}  // namespace engine
