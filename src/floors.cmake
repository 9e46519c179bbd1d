# The floors of src/: for each folder, the other folders whose headers its files may
# include. A file includes headers of its own folder and of the folders named here, and no
# other. yubin_library refuses DEPS outside this table; tests/floors/ checks every include
# under src/ and the floor table of docs/hacking.md against it.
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
set(yubin_private_folders platform/posix platform/windows)
