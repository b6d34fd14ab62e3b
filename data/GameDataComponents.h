#pragma once
// Registers the player-data layer's components with the component registry, so that screen templates
// and scene files can carry them: LocalizatioTex, LocalizatioImg and Persistence. Calling it again is
// harmless.
void RegisterGameDataComponents();
