#include "commands/register.h"

#include "core/dispatcher.h"
#include "core/shell_services.h"

namespace zembrola {

void registerNativeCommands(CommandTable& commands, ServiceTable& services) {
  (void)commands;
  (void)services;
}

}  // namespace zembrola
