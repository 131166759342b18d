#pragma once
// The hook through which the native commands and the updater's services join the dispatcher.
namespace zembrola {

class CommandTable;
class ServiceTable;

// Called once at start-up, after the shell's own commands and services are in the tables.
void registerNativeCommands(CommandTable& commands, ServiceTable& services);

}  // namespace zembrola
