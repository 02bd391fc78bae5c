/*
 * Builds the command list by passing an empty list to registerBaseCommands.
 */
#include "cli/cli.h"

namespace mixdesk::cli {

CommandList allCommands()
{
    CommandList list;
    registerBaseCommands(list);
    return list;
}

}  // namespace mixdesk::cli
