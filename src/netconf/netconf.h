// Network configuration: where the mailbox's spool directory comes from.
//   env_lookup.h            GetEnvValue and IsSjisLeadByte: our own walk over the environment
//   network_def_location.h  EnvDirectory, FileExists, LocateNetworkDef and its help text
//   network_def_lookup.h    LookupNetworkDef, the field split of a line, SpoolDirectory
#pragma once

#include "netconf/env_lookup.h"
#include "netconf/network_def_location.h"
#include "netconf/network_def_lookup.h"
