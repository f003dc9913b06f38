/*
 * Gives the lifecycle callbacks their default behaviour; background and foreground changes become
 * custom events here, so an override that does not call the base version sends none.
 */
#include "engine/app/Application.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

void Application::applicationDidEnterBackground() {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_COME_TO_BACKGROUND);
}

void Application::applicationWillEnterForeground() {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_COME_TO_FOREGROUND);
}

void Application::applicationKeyPressed(Key) {}

void Application::applicationWillTerminate() {}

}  // namespace engine
