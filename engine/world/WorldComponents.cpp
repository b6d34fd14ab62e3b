#include "engine/world/WorldComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/world/Animator.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Physics.h"
#include "engine/world/Renderer.h"

namespace engine {

void RegisterWorldComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<MeshFilter>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<BoxCollider2D>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<AudioListener>();
    ComponentRegistry::Register<AudioLowPassFilter>();
}

}  // namespace engine
