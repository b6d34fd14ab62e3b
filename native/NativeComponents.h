#pragma once
// Registers the native layer's components with the component registry, so that the first scene can
// carry the application root and the sound manager.
void RegisterNativeComponents();
