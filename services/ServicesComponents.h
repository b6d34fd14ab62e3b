#pragma once
// Registers the services' components with the component registry, so that templates and scenes (the
// consent page and its reminder) can carry them.
void RegisterServicesComponents();
