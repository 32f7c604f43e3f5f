# Placeholder replaced by the end-to-end test script.
