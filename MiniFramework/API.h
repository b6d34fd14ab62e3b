#pragma once
// The scene switches the rest of the game calls: the first choice after boot, and home or levels.
namespace MiniFramework {

class API {
public:
    enum class Scene { GAMESCENE = 0, DRESSSCENE = 1 };

    // Home when the player has passed the first level, else straight into it.
    static void StartGame();
    // Closes the open screens (not those kept for ever), covers the screen, tells the bus and loads the
    // scene alone.
    static void LoadScene(Scene scene);

    static const char* SceneName(Scene scene);
};

}  // namespace MiniFramework
