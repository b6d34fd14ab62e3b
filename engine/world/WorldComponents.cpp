/*
 * Hands each world and audio component type to the registry and ties the skeleton animators to the
 * frame loop through one input-phase hook, whose handle is kept so that a repeated call can
 * replace it.
 */
#include "engine/world/WorldComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/world/Animator.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Physics.h"
#include "engine/world/Renderer.h"

namespace engine {
namespace {
// Handle of the skeleton step's frame hook; 0 until the first registration.
int g_skeletonHook = 0;
}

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
    ComponentRegistry::Register<SkeletonAnimator>();
    // Figures move at the start of each frame; those an Animator drives are posed by it in its Update.
    Engine::RemoveFrameHook(g_skeletonHook);
    // The old hook is removed before this one is added: with two installed, StepAll would run
    // twice a frame and figures would move at double speed.
    g_skeletonHook =
        Engine::AddFrameHook(FramePhase::Input, [] { SkeletonAnimator::StepAll(Time::DeltaTime()); });
}

}  // namespace engine
