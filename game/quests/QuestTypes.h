#pragma once

namespace engine {
class TypeRegistry;
}

// The quests' spots, the player's quest sensor, the quest panel and its board link.
void RegisterQuestTypes(engine::TypeRegistry& registry);
