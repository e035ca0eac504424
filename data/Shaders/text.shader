{
    "FragShader": "text.frag",
    "VtxShader": "VertexTransform.vert"
}
