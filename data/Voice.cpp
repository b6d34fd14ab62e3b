/*
 * Stores the two switches and steers the background music by them. Every method that starts a
 * piece checks the music switch first, while pausing, stopping and ResetBgMusic go straight to the
 * sound manager. Two marks decide what PlayBgMusic does: the playing mark stays true through a
 * pause, so a paused piece is resumed rather than started anew.
 */
#include "data/Voice.h"

#include "base/SoundBaseInfo.h"
#include "data/Common.h"
#include "data/GameSetting.h"
#include "native/VQSound2D.h"

bool Voice::GetVoice() {
    return GameSetting::GetConfig(voice, "1") == "1";
}

void Voice::SetVoice(bool able) {
    GameSetting::SetConfig(voice, able ? "1" : "0");
}

bool Voice::GetMusic() {
    return GameSetting::GetConfig(music, "1") == "1";
}

void Voice::SetMusic(bool able, bool DoMusic) {
    // Saved before PlayBgMusic runs, since that reads the switch again and would return on the old
    // value.
    GameSetting::SetConfig(music, able ? "1" : "0");
    if (!DoMusic) return;
    if (able) {
        PlayBgMusic();
    } else {
        PauseBackMusic();
    }
}

void Voice::PlayBgMusic() {
    if (!GetMusic()) return;
    // Music already running is left alone, so repeated calls do not restart it.
    if (IsPlayingBackMusic) {
        if (IsPauseBackMusic) {
            VQSound2D::ResumeBackgroundMusic();
            IsPauseBackMusic = false;
        }
        return;
    }
    Common::PlayBackground(BgMusicName);
    IsPlayingBackMusic = true;
}

void Voice::PauseBackMusic() {
    IsPauseBackMusic = true;
    VQSound2D::PauseBackgroundMusic();
}

void Voice::StopBackMusic() {
    IsPlayingBackMusic = false;
    VQSound2D::StopBackgroundMusic();
}

void Voice::PlayNewBgMusic(const std::string& musicName) {
    if (!GetMusic()) return;
    BgMusicName = musicName;
    IsPlayingBackMusic = true;
    IsPauseBackMusic = false;
    Common::PlayBackground(musicName);
}

void Voice::PlayNewBgMusicByFade(const std::string& musicName, float fadeTime, float recoverTime) {
    // With music switched off a fade change would start music the player turned off.
    if (!GetMusic()) return;
    VQSound2D::FadePauseBackgroundMusic(fadeTime);
    ARDEO::SoundBaseInfo info;
    info.Key = musicName;
    info.Name = musicName;
    // The new clip waits out the fade: with a fadeTime of 2 it starts after 2 seconds.
    info.Delay = fadeTime;
    info.FadeInTime = recoverTime;
    info.Volume = 1;
    VQSound2D::PlayBackground(info);
}

void Voice::ResetBgMusic() {
    VQSound2D::ResumeBackgroundMusic();
}

void Voice::ResetStatics() {
    BgMusicName = "BGM:bg";
    IsPlayingBackMusic = false;
    IsPauseBackMusic = false;
}
