// The precompiled test header is built with this file.
