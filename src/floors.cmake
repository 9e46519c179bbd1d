# The floors of src/: for each folder, the other folders whose headers its files may
# include. A file includes headers of its own folder and of the folders named here, and no
# other. yubin_library refuses DEPS outside this table; tests/floors/ checks every include
# under src/ and the floor tables of docs/hacking.md against it.
set(yubin_folders run mailbox report netconf decode records platform text)

set(yubin_may_include_run mailbox report netconf decode records platform text)
set(yubin_may_include_mailbox decode records platform text)
set(yubin_may_include_report records platform text)
set(yubin_may_include_netconf records platform text)
set(yubin_may_include_decode platform text)
set(yubin_may_include_records platform text)
set(yubin_may_include_platform)
set(yubin_may_include_text)

# Each host's part of the platform: only the host's own files include its headers, so
# nothing else can come to depend on one system.
set(yubin_private_folders platform/posix platform/windows platform/dos)

# The parts of platform/, held to the same rule: a part is a header with the shared file
# that implements it (platform/X.h, platform/X.cpp), or a host's folder, which implements
# the shared headers for its system and so stands on top of them all.
set(yubin_platform_shared process std_output screen_text text_file block_search host_files
    disk_names lead_byte two_forms run_end exit_status)
set(yubin_platform_parts posix windows dos ${yubin_platform_shared})

set(yubin_may_include_platform/posix ${yubin_platform_shared})
set(yubin_may_include_platform/windows ${yubin_platform_shared})
set(yubin_may_include_platform/dos ${yubin_platform_shared})
set(yubin_may_include_platform/process std_output run_end exit_status)
set(yubin_may_include_platform/std_output screen_text run_end)
set(yubin_may_include_platform/screen_text lead_byte)
set(yubin_may_include_platform/text_file block_search host_files exit_status)
set(yubin_may_include_platform/block_search)
set(yubin_may_include_platform/host_files)
set(yubin_may_include_platform/disk_names lead_byte)
set(yubin_may_include_platform/lead_byte)
set(yubin_may_include_platform/two_forms)
set(yubin_may_include_platform/run_end)
set(yubin_may_include_platform/exit_status)
