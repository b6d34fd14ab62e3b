#pragma once
// Registers the base library's components with the component registry, so that templates and scene
// files can carry them: FloatingGraphic and EventTriggerListener. Calling it again is harmless.
void RegisterBaseComponents();
