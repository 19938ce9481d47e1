// The extern "C" entry points of libTintor.
