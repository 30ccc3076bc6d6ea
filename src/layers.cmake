# The module layers. Every folder under src/ is one module and is declared here, after the
# modules it uses; a module sees its own folder and, through them, everything below it, and
# nothing else. Each module compiles (with its dialogs/ and ui/ folders, and its tests) against
# an include root of its own, build/include/<module>, that holds links to the folders it may
# see only, so an include of a folder above it fails to compile ("No such file or directory").
#
# A new subsystem adds one line here, below everything it uses and above everything that uses
# it, and the module that reaches it (mainwindow, usually) adds it to its USES.

pw_layer(platform)
pw_layer(foundation USES platform)
pw_layer(print USES foundation)
pw_layer(meet USES foundation print)
pw_layer(seeding USES meet print)
pw_layer(scoring USES meet print)
pw_layer(entries USES seeding scoring)
pw_layer(timing USES entries)
pw_layer(interchange USES entries)
pw_layer(printouts USES entries)
pw_layer(reports USES entries)
pw_layer(mainwindow USES timing interchange printouts reports)
pw_layer(app USES mainwindow)
