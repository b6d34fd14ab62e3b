#pragma once
// The player's two sound switches (effects, music), kept in the preference store as "1" or "0" with a
// missing value counting as on, and the state of the background music the game asked for.
#include <string>

class Voice {
public:
    Voice() = delete;

    // Preference keys of the effects switch and the music switch.
    static inline const std::string voice = "GameSetting_voice";
    static inline const std::string music = "GameSetting_music";

    // Sound key of the background music PlayBgMusic starts.
    static inline std::string BgMusicName = "BGM:bg";
    static inline bool IsPlayingBackMusic = false;
    static inline bool IsPauseBackMusic = false;

    static bool GetVoice();
    static void SetVoice(bool able);
    static bool GetMusic();
    // With DoMusic, switching on plays (or resumes) the music and switching off pauses it, so that
    // switching back on goes on with the same piece.
    static void SetMusic(bool able, bool DoMusic);

    // With music on: resumes paused music, or starts BgMusicName when none is playing.
    static void PlayBgMusic();
    // Whatever the switch says.
    static void PauseBackMusic();
    static void StopBackMusic();
    // With music on: makes musicName (a sound key) the background music and starts it.
    static void PlayNewBgMusic(const std::string& musicName);
    // With music on: fades the current music out over fadeTime, then plays the clip name(s) musicName
    // (not a sound key), fading in over recoverTime. BgMusicName and the two marks stay as they are.
    static void PlayNewBgMusicByFade(const std::string& musicName, float fadeTime, float recoverTime);
    // Unpauses the sound manager's music voice.
    static void ResetBgMusic();

    // A new engine run in the same process (tests) starts with the music stopped and "BGM:bg" chosen.
    static void ResetStatics();
};
