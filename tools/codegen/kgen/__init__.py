"""The Kalvo declaration generator: declaration files in, plain C++ out.

One module per stage, so a second declaration kind (".wire") adds its own parser and
emitter beside the ".calls" ones and shares the rest:

    lexer        logical lines of tokens (shared by every kind)
    diagnostics  errors with file:line
    model        what the parsers produce
    calls_parser ".calls" files -> model
    resolve      checks across all files: names, types, bases, defaults
    cpptypes     the one table from type words to C++ types
    calls_emitter  model -> X.gen.h, X.gen.cpp, X.fwd.h and the registry
    output       writes only what changed
    main         the command line
"""
