#pragma once
// Registers the story framework's components with the component registry, so that templates and scene
// files can carry them: the shared widgets (MessageBox, MaskView, TipBox, BlackView, TextLayer, Roll,
// AniEvent, RenderTexManager) and the EventHandle adapters. Calling it again is harmless.
void RegisterMiniFrameworkComponents();
