#pragma once
// Registers the game screens' components for templates.
void RegisterScreensComponents();
