// Sound files: a clip's WAV or Ogg Vorbis header, read for its length, rate and channels.
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto clip = engine::AudioClip::FromBytes("fuzz", std::vector<uint8_t>(data, data + size));
    if (clip->LoadState() == engine::AudioDataLoadState::Loaded &&
        (!(clip->Length() >= 0) || clip->Frequency() <= 0 || clip->Channels() <= 0))
        __builtin_trap();
    return 0;
}
